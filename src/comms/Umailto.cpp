/*
 * Checks e-mail addresses, builds a mailto: URL and argument list for xdg-email, and runs it as a
 * QProcess whose end is reported later through a signal. send refuses the whole message if any
 * recipient fails emailAddressProblem. start then finds the program on the PATH, launches it and
 * connects its finished signal. ended turns the exit into a message for the user; when an
 * attachment run fails, it starts once more without it. The shared alive_ flag makes finished
 * signals that arrive after the MailHandOff is gone do nothing.
 */
#include "comms/Umailto.h"

#include "data/Uprompter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QStandardPaths>

namespace {

bool isControl(QChar c)
{
    // Line and paragraph separators are refused along with control and format characters.
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

}  // namespace

QString emailAddressProblem(const QString& address)
{
    // Checks run in a fixed order and only the first problem is reported: "-a b" gets the "-"
    // message, not the blank one.
    if (address.isEmpty())
        return QStringLiteral("it is empty");
    if (address.startsWith(QLatin1Char('-')))
        return QStringLiteral("it begins with \"-\"");
    for (const QChar c : address) {
        if (c == QLatin1Char('\''))
            return QStringLiteral("an apostrophe does not reach every mail program intact: type this address "
                                  "into the mail program yourself");
        if (c.isSpace())
            return QStringLiteral("it holds a blank");
        if (isControl(c))
            return QStringLiteral("it holds a control character");
        if (QStringLiteral("<>()[],;:\"\\").contains(c))
            return QStringLiteral("it holds \"%1\"").arg(c);
    }
    if (address.count(QLatin1Char('@')) != 1)
        return QStringLiteral("it must hold one \"@\"");
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (local.isEmpty() || domain.isEmpty())
        return QStringLiteral("it needs a name before and after \"@\"");
    // Each dot-separated label must be non-empty and made of letters, digits and hyphens, with no
    // hyphen at either end. "x..org" (an empty label) and "-x.org" (a leading hyphen) are both
    // refused.
    for (const QString& label : domain.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return QStringLiteral("\"%1\" is not a mail domain").arg(domain);
        for (const QChar c : label)
            if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
                return QStringLiteral("\"%1\" is not a mail domain").arg(domain);
    }
    return QString();
}

QStringList emailAddressesIn(const QString& field)
{
    QStringList addresses;
    for (const QString& piece : field.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (const QString address = piece.trimmed(); !address.isEmpty())
            addresses << address;
    return addresses;
}

QString mailtoAddress(const MailMessage& message)
{
    QString body = message.body;
    // CR LF is first made LF so the second replace does not turn it into CR CR LF: "a\r\nb\nc"
    // becomes "a\r\nb\r\nc".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QStringList recipients;
    for (const QString& address : message.to)
        recipients << QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    // The subject is always present, even when empty ("?subject="), and its spaces become %20.
    QString url = QStringLiteral("mailto:") + recipients.join(QLatin1Char(',')) + QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(message.subject));
    if (!body.isEmpty())
        url += QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    return url;
}

QStringList mailArguments(const MailMessage& message, bool attach)
{
    // The options come first and the mailto: address is always the last argument.
    QStringList args{QStringLiteral("--utf8")};
    if (attach && !message.attachment.isEmpty())
        args << QStringLiteral("--attach") << message.attachment;
    args << mailtoAddress(message);
    return args;
}

QString refusedAddressText(const QString& address, const QString& problem)
{
    return QStringLiteral("The address \"%1\" cannot be used (%2) - nothing was sent.").arg(address, problem);
}

QString noAddressUsableText(const QStringList& refused)
{
    return QStringLiteral("None of the addresses can be used - nothing was sent: %1.").arg(refused.join(QStringLiteral("; ")));
}

QString leftOutAddressesText(const QStringList& sentTo, const QStringList& refused)
{
    return QStringLiteral("The e-mail goes to %1 only. Left out: %2.")
        .arg(sentTo.join(QStringLiteral(", ")), refused.join(QStringLiteral("; ")));
}

QString mailNotInstalledText()
{
    return QStringLiteral("The e-mail could not be handed to your mail program: the program xdg-email "
                          "(package xdg-utils) is not installed.");
}

QString mailNotStartedText(const QString& why)
{
    return QStringLiteral("The e-mail could not be handed to your mail program: xdg-email could not be started (%1).")
        .arg(why);
}

QString mailFailedText(int exitCode)
{
    // xdg-email's exit codes (xdg-utils manual).
    QString why;
    switch (exitCode) {
    case 1: why = QStringLiteral("it did not understand the message"); break;
    case 2: why = QStringLiteral("a file it was given does not exist"); break;
    case 3: why = QStringLiteral("no mail program is set up on this computer"); break;
    case 4: why = QStringLiteral("the mail program could not be opened"); break;
    case 5: why = QStringLiteral("a file it was given could not be read"); break;
    default: why = QStringLiteral("error %1").arg(exitCode); break;
    }
    return QStringLiteral("The e-mail could not be handed to your mail program: xdg-email says %1.").arg(why);
}

QString mailCrashedText()
{
    return QStringLiteral("The e-mail could not be handed to your mail program: xdg-email stopped unexpectedly.");
}

QString mailNotAttachedText()
{
    return QStringLiteral("Your mail program did not take the attachment: the confirmation was handed over "
                          "without the slip (PDF).");
}

MailHandOff::~MailHandOff()
{
    // Hand-offs still running go on (the compose window stays open); their outcome is no
    // longer told.
    *alive_ = false;
}

bool MailHandOff::send(const MailMessage& message)
{
    if (message.to.isEmpty()) {
        // An empty recipient list is reported with the blank-address text, whose problem is "it is
        // empty".
        prompter_.information(refusedAddressText(QString(), emailAddressProblem(QString())));
        return false;
    }
    for (const QString& address : message.to)
        if (const QString problem = emailAddressProblem(address); !problem.isEmpty()) {
            prompter_.information(refusedAddressText(address, problem));
            return false;
        }
    // The first run always includes the attachment when the message has one.
    return start(message, true);
}

bool MailHandOff::start(const MailMessage& message, bool attach)
{
    // Looked up on the PATH at each send, so installing xdg-utils while running takes effect at
    // the next send.
    const QString program = QStandardPaths::findExecutable(kMailProgram);
    if (program.isEmpty()) {
        prompter_.information(mailNotInstalledText());
        return false;
    }
    // Owned by the application, so a compose window that outlives the confirmation window
    // keeps its xdg-email.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(mailArguments(message, attach));
    // All three standard streams go to the null device, so xdg-email reads no input and nothing
    // collects its output.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    // Blocks until the process has started or failed; on failure it is deleted at once and
    // running_ is left unchanged.
    if (!process->waitForStarted()) {
        const QString why = process->errorString();
        delete process;
        prompter_.information(mailNotStartedText(why));
        return false;
    }
    // Counted from a successful start until finished. On a retry the count drops in the lambda and
    // rises again in start, so one hand-off stays counted once.
    ++running_;
    // The lambda captures only a weak copy of the flag and reads this only after checking it.
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(process, &QProcess::finished, process,
                     [this, alive, process, message, attach](int exitCode, QProcess::ExitStatus status) {
                         // deleteLater rather than delete, since the process is still emitting
                         // finished.
                         process->deleteLater();
                         if (alive.expired() || !*alive.lock())
                             return;
                         --running_;
                         ended(message, attach, status == QProcess::CrashExit, exitCode);
                     });
    return true;
}

void MailHandOff::ended(const MailMessage& message, bool attach, bool crashed, int exitCode)
{
    // A message whose attachment was left out on the second try keeps it in `message`.
    const bool retried = !attach && !message.attachment.isEmpty();
    if (!crashed && exitCode == 0) {
        // Success on the retry reached the mail program without the slip, so the user is told
        // before onFinished_ hears true.
        if (retried)
            prompter_.information(mailNotAttachedText());
        if (onFinished_)
            onFinished_(true);
        return;
    }
    if (attach && !message.attachment.isEmpty()) {
        // Some mail programs refuse an attachment handed to them this way; the message itself
        // matters more.
        if (!start(message, false) && onFinished_)
            onFinished_(false);
        return;
    }
    prompter_.information(crashed ? mailCrashedText() : mailFailedText(exitCode));
    if (onFinished_)
        onFinished_(false);
}
