/*
 * Builds the typed boxes of the owner windows from kOwnerBoxes and applies the state and country
 * leaving rules to them. makeOwnerBox names each box after its field, and setOwnerAutoCaps finds a
 * box's design again by that name. OwnerBoxRules watches the two boxes through an event filter and
 * writes a rule's result back only when it changes the text.
 */
#include "masters/Uownerboxes.h"

#include "masters/Uownerrules.h"
#include "ui/Ubound.h"

#include <QFocusEvent>

#include <algorithm>

TDbEdit* makeOwnerBox(const OwnerBoxDesign& design, TDataSource& source, Prompter& prompter, QWidget* parent)
{
    EditStyle style;
    style.upperCase = design.upperCase;
    style.inputMask = QString::fromLatin1(design.mask);
    auto* box = new TDbEdit(source, QString::fromLatin1(design.field), prompter, style, parent);
    box->setObjectName(QString::fromLatin1(design.field));
    return box;
}

void setOwnerAutoCaps(const std::vector<TDbEdit*>& boxes, bool on)
{
    for (TDbEdit* box : boxes) {
        const auto design = std::find_if(kOwnerBoxes.begin(), kOwnerBoxes.end(), [box](const OwnerBoxDesign& d) {
            return box->objectName() == QLatin1String(d.field);
        });
        // A box with no matching design, such as the notes box, has automatic capitals turned off.
        box->setAutoCaps(on && design != kOwnerBoxes.end() && design->autoCaps);
    }
}

namespace {
void applyRule(TDbEdit* box, QString (*rule)(const QString&))
{
    const QString shown = box->text();
    const QString ruled = rule(shown);
    // The text is written only when the rule changed it, so unchanged text is not set again.
    if (ruled != shown)
        box->setText(ruled);
}
}  // namespace

OwnerBoxRules::OwnerBoxRules(TDbEdit* state, TDbEdit* country, QObject* parent)
    : QObject(parent), state_(state), country_(country)
{
    state_->installEventFilter(this);
    country_->installEventFilter(this);
}

void OwnerBoxRules::applyState()
{
    applyRule(state_, &owners::stateOnLeaving);
}

void OwnerBoxRules::applyCountry()
{
    applyRule(country_, &owners::countryOnLeaving);
}

void OwnerBoxRules::applyFocused()
{
    if (state_->hasFocus())
        applyState();
    else if (country_->hasFocus())
        applyCountry();
}

bool OwnerBoxRules::eventFilter(QObject* watched, QEvent* event)
{
    // Only a focus loss whose reason leavesBox accepts applies a rule.
    if (event->type() == QEvent::FocusOut && owners::leavesBox(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == state_)
            applyState();
        else if (watched == country_)
            applyCountry();
    }
    // The base filter returns false, so the event still reaches the box itself.
    return QObject::eventFilter(watched, event);
}
