#pragma once

// "Titles earned at this trial": for each day of the open show, every dog whose qualifying
// score there completed a title (Utitles.h), with its team number, registered name, call name,
// owner and title, and under it the qualifying scores that made the title, each with its date,
// show, day, class run, score and judge. Shown in a list window (saved as RTF or text, printed
// through the rich-text printer) and written by quindle-cli.

#include "paperwork/list/Ulisting.h"

#include <QString>

#include <memory>

class Prompter;
class QWidget;
class TListForm;
class Tdmod;

namespace scoring {

inline const QString kTitlesCaption = QStringLiteral("Titles earned at this trial");

// The listing of the open show. The club name's missing-name message and the shows title
// progress had to leave out are told when tell is set.
Listing titlesEarnedListing(Tdmod& dm, bool tell = true);

// TTitlesListForm: the list window of the listing; it tells what it tells on its first
// composition only.
std::unique_ptr<TListForm> newTitlesListForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

}  // namespace scoring
