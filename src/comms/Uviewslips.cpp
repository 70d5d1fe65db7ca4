/*
 * Composes one entry's confirmation as a Listing, shows it in a list window with a Send Email
 * button, and mails it to the owner. confirmationListing reads the entry by record number, finds
 * the dog and owner through whole-key lookups, and lays out the owner, dog, classes by day, notes,
 * prepaid catalogue and the secretary's footer. sendConfirmation checks the sender and owner
 * addresses, writes the dog's slip as a PDF into a per-run temporary folder, and passes the
 * message to a MailHandOff. newViewSlipsForm composes the text once per window and caches it. It
 * also parents a HandOffHolder to the window so the Send Email button sends through one lasting
 * hand-off, which viewSlipsHandOff finds again by its object name.
 */
#include "comms/Uviewslips.h"

#include "comms/Uconfirm.h"
#include "comms/Uexhslips.h"
#include "comms/Umailto.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "data/engine/Udbf.h"
#include "paperwork/list/Ulistform.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>

#include <optional>

namespace {

using confirm::findWhole;
using confirm::peek;
using confirm::peekLogical;
using confirm::rtrim;

// At most four printed notes are gathered across all of the dog's entries; any further ones are
// dropped.
constexpr int kMaxNotes = 4;
// This is the width the left day's text is padded to before the tab that starts the right day.
constexpr int kDayColumn = 30;
// Only class slots 0 to 6 of a day are printed.
constexpr int kClassPlaces = 7;

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

struct Settings {
    QString club;
    GenDefs::Secretary secretary;
    QString correction;
};

// Every text is right-trimmed. A correction line still set to GenDefs::kUnknown is replaced by a
// fixed sentence.
Settings readSettings(const GenDefs& defs)
{
    Settings s;
    s.club = rtrim(defs.clubName());
    s.secretary = defs.secretary();
    for (QString* value : {&s.secretary.name, &s.secretary.address, &s.secretary.city, &s.secretary.state,
                           &s.secretary.zip, &s.secretary.phone, &s.secretary.email})
        *value = rtrim(*value);
    s.correction = rtrim(defs.commentLine());
    if (s.correction == GenDefs::kUnknown)
        s.correction = QStringLiteral("Any Errors?  Please CONTACT the Show Secretary as soon as possible.");
    return s;
}

QString classAt(const ConfirmationDay& day, int place)
{
    // value() gives an empty string for a slot past the end of the list, so a day with three
    // classes yields empty slots 3 to 6, and these are skipped.
    return rtrim(day.classes.value(place));
}

void addOneColumn(Listing& listing, const ConfirmationDay& day)
{
    listing.addLine(day.heading);
    for (int place = 0; place < kClassPlaces; ++place)
        if (const QString c = classAt(day, place); !c.isEmpty())
            listing.addLine(c);
}

void addTwoColumns(Listing& listing, const ConfirmationDay& left, const ConfirmationDay& right)
{
    listing.addLine(left.heading.leftJustified(kDayColumn) + QLatin1Char('\t') + right.heading);
    for (int place = 0; place < kClassPlaces; ++place) {
        const QString a = classAt(left, place);
        const QString b = classAt(right, place);
        // A row is printed when either side has a class. An empty left side still leaves 30 blanks
        // before the tab, so the right class stays in its column.
        if (!a.isEmpty() || !b.isEmpty())
            listing.addLine(a.leftJustified(kDayColumn) + QLatin1Char('\t') + b);
    }
}

void addDays(Listing& listing, const std::vector<ConfirmationDay>& days)
{
    // One day prints as one column and two days side by side. Three days print as a pair followed
    // by a single day, and four days as two pairs. Days past the fourth are not printed.
    switch (days.size()) {
    case 0:
        break;
    case 1:
        addOneColumn(listing, days[0]);
        break;
    case 2:
        addTwoColumns(listing, days[0], days[1]);
        break;
    case 3:
        addTwoColumns(listing, days[0], days[1]);
        listing.addLine(QString());  // truly empty, unlike the listing's separators
        addOneColumn(listing, days[2]);
        break;
    default:
        addTwoColumns(listing, days[0], days[1]);
        listing.addLine(QString());
        addTwoColumns(listing, days[2], days[3]);
        break;
    }
}

// A name for a file from a registration number: letters, digits and "-" kept.
QString fileStem(const QString& reg)
{
    QString stem = reg.trimmed();
    // Each run of other characters becomes one "_", so "AB 123/45" gives "AB_123_45". An empty or
    // blank number gives "dog".
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("_"));
    return stem.isEmpty() ? QStringLiteral("dog") : stem;
}

// Keeps the send-mail hand-off with the window that sends through it.
class HandOffHolder : public QObject {
public:
    // As a child of the window, the holder and its hand-off live as long as the window. The object
    // name is what viewSlipsHandOff searches for.
    HandOffHolder(Prompter& prompter, QObject* parent) : QObject(parent), handOff(prompter)
    {
        setObjectName(QStringLiteral("MailHandOff"));
    }
    MailHandOff handOff;
};

}  // namespace

Listing confirmationListing(Tdmod& dm, int recNo)
{
    const dbf::TTzDbf& show = dm.TzDbf1;
    const Settings s = readSettings(dm.settings());
    const auto field = [&show, recNo](const char* name) { return rtrim(peek(show, name, recNo)); };

    const QString ownerName = field("first") + QLatin1Char(' ') + field("last");
    const QString reg = field("reg");
    // dogRec is 0 when the registration number is not in the dog table, and the co-owners and
    // birth date are then left empty.
    const int dogRec = findWhole(dm.Dogs, "REGNUM", "reg", reg);
    const QString otherOwners = dogRec > 0 ? rtrim(peek(dm.Dogs, "owner2", dogRec)) : QString();
    const QString birthDate =
        dogRec > 0 ? dateText(dateFromField(peek(dm.Dogs, "bdate", dogRec).trimmed())) : QString();
    const QString dogName = dm.dogTitleLine(recNo);

    Listing listing;
    listing.setFont(kArial, 10, true);
    listing.addLine(QStringLiteral("Entry Confirmation - ") + s.club);
    listing.addBlank();
    listing.setSize(8);
    listing.setTabStops({150, 200, 250, 300, 400, 450});
    listing.setBold(false);

    const QString ownerId = peek(show, "owner_id", recNo);
    // When the owner number is not found, the address line carries a note saying so, in place of
    // the address.
    const int ownerRec = findWhole(dm.Owners, "OWNERID", "owner_id", ownerId);
    const QString addressLine =
        ownerRec > 0 ? rtrim(peek(dm.Owners, "address", ownerRec)) + blanks(3) + rtrim(peek(dm.Owners, "city", ownerRec))
                           + QStringLiteral(", ") + rtrim(peek(dm.Owners, "state", ownerRec)) + blanks(3)
                           + rtrim(peek(dm.Owners, "zip", ownerRec))
                     : QStringLiteral("(owner number \"%1\" is not in the owners table)").arg(ownerId.trimmed());
    // With co-owners, the owner line names them all and the address moves to its own indented
    // line; otherwise the address follows the name on the same line.
    if (!otherOwners.isEmpty()) {
        listing.addLine(QStringLiteral("Owner:  ") + ownerName + QStringLiteral(" & ") + otherOwners);
        listing.addLine(blanks(5) + addressLine);
    } else {
        listing.addLine(QStringLiteral("Owner:  ") + ownerName + blanks(4) + addressLine);
    }
    // A country line appears only for a found owner whose country gives text through
    // addressCountry.
    if (const QString country = ownerRec > 0 ? addressCountry(peek(dm.Owners, "country", ownerRec)) : QString();
        !country.isEmpty())
        listing.addLine(blanks(5) + country);
    listing.addBlank();
    listing.addLine(QStringLiteral("Dog Info:    ") + dogName + blanks(5) + QStringLiteral("  Reg #:  ") + reg + blanks(10)
                    + QStringLiteral("Call Name: ") + field("callname"));
    // A blank date would leave the breed standing where the date is read.
    listing.addLine(blanks(5) + QStringLiteral("Birthdate:  ") + (birthDate.isEmpty() ? QStringLiteral("(not on file)") : birthDate)
                    + blanks(5) + field("breed"));
    if (!otherOwners.isEmpty())
        listing.addLine(QStringLiteral("Other Owners: ") + otherOwners);
    listing.addBlank();

    const std::vector<ConfirmationDay> days = confirmationDays(dm, recNo);
    const QString jump = field("jmp_ht");
    // A blank jump height drops only the "Jump Ht:" part; the ten blanks before the food text
    // remain.
    const QString jumpAndFood = (jump.isEmpty() ? QString() : QStringLiteral("Jump Ht: ") + jump) + blanks(10)
                                + (peekLogical(show, "use_food", recNo) ? QStringLiteral("Using FOOD")
                                                                        : QStringLiteral("NOT Using Food"));
    listing.addLine(QStringLiteral("Team #:  ") + peek(show, "arm", recNo) + QLatin1Char(' ') + blanks(10) + jumpAndFood);
    listing.addBlank();
    listing.addLine(QStringLiteral("        Classes Entered:"));
    addDays(listing, days);

    QStringList notes;
    bool prepaid = false;
    // All records of the show table are read by number, and a "*" in field 0 marks a deleted
    // record, which is skipped.
    for (int rec = 1; rec <= show.RecordCount(); ++rec) {
        if (show.Peek(0, rec) == "*")
            continue;
        // Without a registration number the entry stands alone: blank numbers are not one dog.
        if (reg.isEmpty() ? rec != recNo : rtrim(peek(show, "reg", rec)) != reg)
            continue;
        const QString note = rtrim(peek(show, "notes", rec));
        // Only notes with printit ticked are kept, in record order, up to kMaxNotes. The prepaid
        // flag is set by any matching entry.
        if (!note.isEmpty() && peekLogical(show, "printit", rec) && notes.size() < kMaxNotes)
            notes << note;
        if (peekLogical(show, "prepaidcat", rec))
            prepaid = true;
    }
    if (!notes.isEmpty()) {
        listing.addBlank();
        for (const QString& note : notes)
            listing.addLine(QStringLiteral("*** ") + note + QStringLiteral(" ***"));
    }
    if (prepaid) {
        listing.addBlank();
        listing.addLine(QStringLiteral("++++ Pre-Paid Catalog = Yes ++++"));
    }

    listing.addBlank();
    listing.addLine(s.correction);
    const GenDefs::Secretary& sec = s.secretary;
    listing.addLine(sec.name + blanks(4) + sec.address + blanks(2) + sec.city + QStringLiteral(", ") + sec.state + blanks(2)
                    + sec.zip + blanks(4) + sec.phone + blanks(4) + sec.email);
    return listing;
}

QString confirmationBody(const QString& text)
{
    QString body;
    // Splitting on "\n" keeps a final empty piece, so "a\n" becomes "a\n\n".
    for (const QString& line : text.split(QLatin1Char('\n')))
        body += rtrim(line) + QLatin1Char('\n');
    return body;
}

QString mailAttachmentFolder()
{
    // The folder is made once per run; QTemporaryDir fills in the XXXXXX part. Auto-removal is
    // turned off so the folder outlives this object. If creation fails, the empty result stays for
    // the whole run.
    static const QString folder = [] {
        QTemporaryDir dir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                          + QStringLiteral("/quindle-mail-XXXXXX"));
        dir.setAutoRemove(false);
        return dir.isValid() ? dir.path() : QString();
    }();
    // Made again when something (a cleaner of the temporary folder) took it away meanwhile.
    if (!folder.isEmpty() && !QDir(folder).exists() && !QDir().mkpath(folder))
        return QString();
    return folder;
}

bool sendConfirmation(Tdmod& dm, int recNo, const QString& text, Prompter& prompter, MailHandOff& handOff)
{
    const Settings s = readSettings(dm.settings());
    // The secretary's e-mail is the sender; while it is still the unknown placeholder, nothing is
    // sent.
    if (s.secretary.email == GenDefs::kUnknown) {
        prompter.information(kNeedSenderText);
        return false;
    }
    // findWhole gives 0 when the entry's owner number is not in the owners table.
    const int ownerRec = findWhole(dm.Owners, "OWNERID", "owner_id", peek(dm.TzDbf1, "owner_id", recNo));
    if (ownerRec == 0) {
        prompter.information(kOwnerNotFoundText);
        return false;
    }
    // The owner's e-mail field is split into separate addresses. If none is found, the user is
    // told and nothing is sent.
    const QStringList addresses = emailAddressesIn(rtrim(peek(dm.Owners, "email", ownerRec)));
    if (addresses.isEmpty()) {
        prompter.information(kNoOwnerEmailText);
        return false;
    }
    // The field may hold more than one address: the message goes to every one that can be used.
    MailMessage message;
    QStringList refused;
    for (const QString& address : addresses) {
        if (const QString problem = emailAddressProblem(address); problem.isEmpty())
            message.to << address;
        else
            refused << QStringLiteral("\"%1\" (%2)").arg(address, problem);
    }
    if (message.to.isEmpty()) {
        // With a single address the message names that address's own problem; with several it
        // lists each refused address with its reason.
        prompter.information(addresses.size() == 1
                                 ? refusedAddressText(addresses.front(), emailAddressProblem(addresses.front()))
                                 : noAddressUsableText(refused));
        return false;
    }
    if (!refused.isEmpty())
        prompter.information(leftOutAddressesText(message.to, refused));
    message.subject = QStringLiteral("Quindle Entry Confirmation - ") + s.club;
    message.body = confirmationBody(text);

    const QString reg = rtrim(peek(dm.TzDbf1, "reg", recNo));
    const QString folder = mailAttachmentFolder();
    QString problem;
    // The PDF is skipped when there is no registration number to choose the dog's slip or no
    // folder to write into. writeSlipsPdf returns error text, which is empty on success.
    if (reg.isEmpty())
        problem = QStringLiteral("the entry has no registration number");
    else if (folder.isEmpty())
        problem = QStringLiteral("no temporary folder could be made");
    if (problem.isEmpty()) {
        const QString pdf = QDir(folder).filePath(QStringLiteral("Confirmation-%1.pdf").arg(fileStem(reg)));
        problem = writeSlipsPdf(dm, SlipChoice{SlipChoice::Which::Dog, QString(), reg}, pdf);
        if (problem.isEmpty())
            message.attachment = pdf;
    }
    // A failed attachment only warns; the message is still handed off without it.
    if (!problem.isEmpty())
        prompter.information(QStringLiteral("The slip could not be attached (%1); the confirmation is sent without it.")
                                 .arg(problem));
    // The result is the hand-off's own success; every earlier refusal returns false.
    return handOff.send(message);
}

std::unique_ptr<TListForm> newViewSlipsForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    ListFormOptions options;
    options.caption = kViewSlipsCaption;
    options.printPath = PrintPath::RichText;
    // The record number is taken when the window is made, so the window keeps showing that entry
    // even if the table's cursor moves later.
    const int recNo = dm.TzDbf1.RecNo();
    options.proposedName = QStringLiteral("Confirmation-%1.rtf").arg(fileStem(rtrim(peek(dm.TzDbf1, "reg", recNo))));

    // The cache is shared by copies of the callback. It is filled on the first composition, so
    // later compositions reuse the same lines without asking the data module again.
    auto composed = std::make_shared<std::optional<Listing>>();
    auto form = std::make_unique<TListForm>(
        options,
        [&dm, recNo, composed](Listing& listing) {
            if (!composed->has_value())
                *composed = confirmationListing(dm, recNo);
            listing.lines = (*composed)->lines;
        },
        prompter, dm.settings(), parent);
    TListForm* window = form.get();
    window->setObjectName(QStringLiteral("TViewSlipsForm"));

    auto* holder = new HandOffHolder(prompter, window);
    auto* send = new QPushButton(kSendEmailCaption);
    send->setObjectName(QStringLiteral("SendEmail"));
    send->setAutoDefault(false);
    // The tool bar is the close button's row; the button goes before the stretch.
    if (auto* bar = qobject_cast<QHBoxLayout*>(window->closeButton()->parentWidget()->layout())) {
        send->setParent(window->closeButton()->parentWidget());
        bar->insertWidget(bar->count() - 2, send);
    }
    // The text sent is whatever the text area holds when clicked, including any edits. Using the
    // window as context ends the connection when the window goes.
    QObject::connect(send, &QPushButton::clicked, window, [&dm, &prompter, recNo, window, holder] {
        sendConfirmation(dm, recNo, window->textArea()->toPlainText(), prompter, holder->handOff);
    });
    return form;
}

MailHandOff* viewSlipsHandOff(const TListForm& form)
{
    // The direct child named "MailHandOff" is taken to be a HandOffHolder; a window without one
    // gives nullptr.
    auto* holder = static_cast<HandOffHolder*>(form.findChild<QObject*>(QStringLiteral("MailHandOff"),
                                                                        Qt::FindDirectChildrenOnly));
    return holder ? &holder->handOff : nullptr;
}
