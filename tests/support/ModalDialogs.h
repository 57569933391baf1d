#pragma once

#include <QObject>
#include <QQueue>
#include <QStringList>

#include <functional>

class QDialog;

namespace tv {

// Acts on the modal dialogs that come up while it lives, so that a command showing one can
// be tested without a user: each dialog shown with exec() gets the next queued action, run
// inside the dialog's own event loop. The action is to end the dialog (click OK, press Esc,
// ...). A dialog that comes with no action queued, or that the action leaves open, is a fault
// of the test: the dialog is rejected and the running test function fails.
//
//   ModalDialogs dialogs;
//   dialogs.queue([](QDialog *dialog) { dialog->reject(); });
//   action->trigger();
//   QCOMPARE(dialogs.shown(), QStringList{"LoadMe"});
class ModalDialogs : public QObject
{
public:
    using Action = std::function<void(QDialog *dialog)>;

    ModalDialogs();
    ~ModalDialogs() override;
    ModalDialogs(const ModalDialogs &) = delete;
    ModalDialogs &operator=(const ModalDialogs &) = delete;

    void queue(Action action);
    // Queued actions that no dialog has taken yet.
    int pending() const { return int(m_actions.size()); }
    // The object names of the dialogs shown, oldest first.
    const QStringList &shown() const { return m_shown; }
    // True when a dialog came without an action or stayed open after its action.
    bool faulty() const { return m_faults > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void act(QDialog *dialog, const Action &action);
    void fail(QDialog *dialog, const char *what);

    QQueue<Action> m_actions;
    QStringList m_shown;
    int m_faults = 0;
};

} // namespace tv
