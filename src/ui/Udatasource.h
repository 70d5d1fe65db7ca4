#pragma once

// TDataSource: links one table to the controls of a window. While attached it follows the
// table's scroll and state notifications and tells its controls to show the current record;
// a control that the user types into writes into the table's edit buffer, starting an edit
// first when auto-edit is on. The window posts or cancels through the table itself.

#include <QObject>

#include <functional>

namespace dbf {
class TTzDbf;
}

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(dbf::TTzDbf& table, QObject* parent = nullptr);
    ~TDataSource() override;

    dbf::TTzDbf& table() const { return table_; }

    // Follow the table's scroll and state notifications (and show the current record now),
    // or stop following them, putting back what the table had before. What the table had is
    // still called first. Sources of one table detach in the reverse order of attaching.
    void attach();
    void detach();
    bool attached() const { return attached_; }

    // Typing into a bound control starts an edit when the table is browsing.
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }
    // A read-only source never goes into edit state (its controls do not accept input).
    // The controls show the change at once.
    void setReadOnly(bool on);
    bool readOnly() const { return readOnly_; }

    // For bound controls: may the user change values now? Starts an edit when auto-edit is on
    // and the table is browsing on a record; false when nothing may be changed.
    bool beginUserChange();
    // Tells the controls to show the current record again (after a change made by code, and
    // after the table was closed, which the table does not announce).
    void refresh() { emit recordChanged(); }

signals:
    // The current record or the edit buffer may show other values (scroll, every state
    // change: append, post, cancel; refresh): controls show it again.
    void recordChanged();
    // The table's state changed (browse, edit, insert); sent before recordChanged.
    void stateChanged();

private:
    dbf::TTzDbf& table_;
    bool attached_ = false;
    bool autoEdit_ = false;
    bool readOnly_ = false;
    std::function<void(dbf::TTzDbf&)> savedScroll_;
    std::function<void(dbf::TTzDbf&)> savedState_;
};
