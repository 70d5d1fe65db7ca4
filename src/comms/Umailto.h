#pragma once

// Handing a message to the user's own mail program, whose compose window then shows it filled
// in for the user to review and send. The hand-off goes through xdg-email (xdg-utils), found on
// the PATH and started with an argument list, never through a shell, so every character of the
// subject, body and recipient reaches it as it was. xdg-email cannot set the sender: the mail
// program sends from the account it is set up with.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Prompter;

struct MailMessage {
    QStringList to;      // the recipients' addresses
    QString subject;
    QString body;        // lines ended by '\n'
    QString attachment;  // a file to attach; empty for none
};

// Why text is not an e-mail address xdg-email can be given safely (empty when it is one):
// exactly one "@" with something on both sides, no blanks or control characters, none of
// "<>()[],;:\"\\", not beginning with "-" (it would be read as an option) and a domain of
// dot-separated names. An apostrophe is refused too, though addresses may hold one: xdg-email
// hands the recipients to Thunderbird inside single quotes of its own, where one more breaks
// the field.
QString emailAddressProblem(const QString& address);

// The addresses an e-mail field holds: the pieces between semicolons and commas, trimmed, so
// "ann@x.org; bob@y.org" gives both. Each piece is checked on its own.
QStringList emailAddressesIn(const QString& field);

// The message as a mailto: address (RFC 6068): the recipients separated by commas, then the subject and the body
// (when there is one, its lines ended by CR LF) percent-encoded as UTF-8. xdg-email hands an
// address given this way to the mail program as it is; text given to its --subject and --body
// goes through the shell's echo first, which reads backslashes as escapes.
QString mailtoAddress(const MailMessage& message);
// xdg-email's arguments for the message: "--utf8" (the file name is UTF-8 whatever the
// locale), the attachment when attach is set and there is one, then the mailto: address.
QStringList mailArguments(const MailMessage& message, bool attach);

inline const QString kMailProgram = QStringLiteral("xdg-email");

// The texts the hand-off tells the user.
QString refusedAddressText(const QString& address, const QString& problem);
// Every one of a field's addresses refused ("\"x\" (why)" each).
QString noAddressUsableText(const QStringList& refused);
// Some of a field's addresses refused ("\"x\" (why)" each): the message goes to the others.
QString leftOutAddressesText(const QStringList& sentTo, const QStringList& refused);
QString mailNotInstalledText();
QString mailNotStartedText(const QString& why);
QString mailFailedText(int exitCode);
QString mailCrashedText();
QString mailNotAttachedText();

// Starts xdg-email for each message sent and tells the user, through the prompter, when it
// could not be started or ended with an error. It is not waited for: with some mail programs it
// lasts as long as the compose window. When it fails with an attachment it is started once more
// without one, and the user told the attachment was left out if that goes through.
class MailHandOff {
public:
    explicit MailHandOff(Prompter& prompter) : prompter_(prompter) {}
    ~MailHandOff();
    MailHandOff(const MailHandOff&) = delete;
    MailHandOff& operator=(const MailHandOff&) = delete;

    // False, after telling why, when there is no recipient, one is refused, or xdg-email cannot be started;
    // nothing is started then.
    bool send(const MailMessage& message);

    // How many hand-offs have not ended yet.
    int running() const { return running_; }
    // Heard when a hand-off has ended (after its retry, if any): whether the message reached the
    // mail program.
    void setOnFinished(std::function<void(bool)> onFinished) { onFinished_ = std::move(onFinished); }

private:
    bool start(const MailMessage& message, bool attach);
    void ended(const MailMessage& message, bool attach, bool crashed, int exitCode);

    Prompter& prompter_;
    std::function<void(bool)> onFinished_;
    int running_ = 0;
    // Whether this object still exists, for processes that end after it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
