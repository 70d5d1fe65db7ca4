#pragma once

// Writers for a listing: RTF that word processors open as the formatted listing, and plain
// text for everything else.
//
// The RTF is 7-bit ASCII throughout, so the file reads the same whatever code page the reading
// machine uses: \ { } are escaped, characters of Windows-1252 above 0x7F are written as \'hh
// and every other character as \uN? (one "?" for readers without Unicode). Fonts other than
// Arial and Courier New are written as Arial, the listing's default.

#include "paperwork/list/Ulisting.h"

#include <QByteArray>
#include <QStringView>

// The text as RTF body text: escapes, tabs as \tab, line feeds as \line, other control
// characters dropped.
QByteArray rtfEscape(QStringView text);

// The whole listing as an RTF document, one paragraph per line.
QByteArray writeRtf(const Listing& listing);

// The listing's lines in UTF-8 with tabs kept, each ended by CR LF.
QByteArray writePlainText(const Listing& listing);
