/*
 * Checks showMessage in two ways. One uses an answerer set by setMessageAnswerer, which receives
 * each MessageRequest and returns the result. The other uses the real modal QMessageBox. Because
 * the real box blocks inside showMessage, each such test first arms handleNextBox. Its timer polls
 * for the modal box and copies title, text, icon, format, buttons, default button and parent into
 * a SeenBox, then runs an action that clicks, presses a key or closes the box. The test then
 * compares the returned MessageResult and the recorded box against its data row.
 */
#include "platform/MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

using namespace tv;

// Declaring the three enums as metatypes lets them serve as QTest data columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(tv::MessageKind)
Q_DECLARE_METATYPE(tv::MessageButtons)
Q_DECLARE_METATYPE(tv::MessageResult)

namespace {

// What the real box looked like while it was open.
struct SeenBox
{
    // Set once the box was seen. It stays false if polling gave up, which each test checks before
    // anything else.
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    // Stays NoButton when the box has no default button or the default is not a standard one.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget *parent = nullptr;
};

// Waits for the modal message box, notes what it shows, then lets act close it.
void handleNextBox(SeenBox *seen, std::function<void(QMessageBox *)> act, int triesLeft = 500)
{
    // The timer is armed before the blocking showMessage call and fires from the box's own event
    // loop. Every 10 ms it checks the active modal widget, retrying up to 500 times (about five
    // seconds) before giving up without acting. seen is written through a pointer, so it must
    // outlive the polling.
    QTimer::singleShot(10, qApp, [seen, act, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Not yet a visible message box: poll again on the next tick while tries remain.
        if (box == nullptr || !box->isVisible()) {
            if (triesLeft > 0)
                handleNextBox(seen, act, triesLeft - 1);
            return;
        }
        seen->found = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->textFormat = box->textFormat();
        seen->buttons = box->standardButtons();
        // Maps the default push button back to its standard-button value so it can be compared
        // with the expected enum.
        seen->defaultButton = box->standardButton(box->defaultButton());
        seen->parent = box->parentWidget();
        // The action runs last, so every field is recorded before the box is closed.
        act(box);
    });
}

// Keys reach the focused button first and go on to the box, as they do for a user.
void pressKey(QMessageBox *box, Qt::Key key)
{
    // Falls back to the box itself when nothing inside it has focus.
    QWidget *target = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QTest::keyClick(target, key);
}

} // namespace

class TestMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void titles_data();
    void titles();
    void answererGetsRequest();

    void realBox_data();
    void realBox();
    void namedButtons_data();
    void namedButtons();
    void textShownAsIs();
    void boxOverActiveWindow();
};

void TestMessageDialog::cleanup()
{
    // Clears the answerer after each test function. A test's answerer may capture that test's
    // locals by reference, and this keeps it from answering for the next test.
    setMessageAnswerer({});
}

void TestMessageDialog::titles_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("title");

    // clang-format off
    QTest::newRow("warning") << MessageKind::Warning << "Warning";
    QTest::newRow("error") << MessageKind::Error << "Error";
    QTest::newRow("information") << MessageKind::Information << "Information";
    QTest::newRow("confirmation") << MessageKind::Confirmation << "Confirm";
    // clang-format on
}

void TestMessageDialog::titles()
{
    QFETCH(MessageKind, kind);
    QFETCH(QString, title);

    QCOMPARE(messageTitle(kind), title);

    QList<MessageRequest> seen;
    setMessageAnswerer([&seen](const MessageRequest &request) {
        seen.append(request);
        return MessageResult::Ok;
    });
    showMessage(kind, QStringLiteral("text"));
    // A request with an empty title is given the kind's title, just as the overload without a
    // request is.
    showMessage(MessageRequest{kind, QString(), QStringLiteral("text"), MessageButtons::Ok});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).title, title);
    QCOMPARE(seen.at(1).title, title);
}

// The answerer sees each request as built, with a title filled in only when none was given. Its
// return value comes back unchanged, even No for a box that offers only OK.
void TestMessageDialog::answererGetsRequest()
{
    QList<MessageRequest> seen;
    setMessageAnswerer([&seen](const MessageRequest &request) {
        seen.append(request);
        return MessageResult::No;
    });

    QCOMPARE(
        showMessage(MessageKind::Confirmation, QStringLiteral("Overwrite?"), MessageButtons::YesNo),
        MessageResult::No);
    QCOMPARE(showMessage(MessageRequest{MessageKind::Error, QStringLiteral("Tallyvane"),
                                        QStringLiteral("Broken."), MessageButtons::Ok}),
             MessageResult::No);

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0).kind, MessageKind::Confirmation);
    QCOMPARE(seen.at(0).title, QStringLiteral("Confirm"));
    QCOMPARE(seen.at(0).text, QStringLiteral("Overwrite?"));
    QCOMPARE(seen.at(0).buttons, MessageButtons::YesNo);
    QCOMPARE(seen.at(1).kind, MessageKind::Error);
    QCOMPARE(seen.at(1).title, QStringLiteral("Tallyvane"));
    QCOMPARE(seen.at(1).text, QStringLiteral("Broken."));
    QCOMPARE(seen.at(1).buttons, MessageButtons::Ok);
}

// The rows fix the key rules. Return takes the default button: Yes when offered, otherwise OK. Esc
// and closing the window both give Cancel, even when no Cancel button is shown.
void TestMessageDialog::realBox_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QString>("action");
    QTest::addColumn<MessageResult>("result");
    QTest::addColumn<QString>("title");

    // clang-format off
    const MessageKind ask = MessageKind::Confirmation;
    const MessageButtons yesNo = MessageButtons::YesNo;
    const MessageButtons ok = MessageButtons::Ok;
    const MessageButtons yesNoCancel = MessageButtons::YesNoCancel;
    const MessageButtons yesCancel = MessageButtons::YesCancel;

    QTest::newRow("question, Yes") << ask << yesNo << "click Yes" << MessageResult::Yes << QString("Confirm");
    QTest::newRow("question, No") << ask << yesNo << "click No" << MessageResult::No << QString("Confirm");
    QTest::newRow("question, Return takes Yes") << ask << yesNo << "Return" << MessageResult::Yes << QString("Confirm");
    QTest::newRow("question, Esc") << ask << yesNo << "Esc" << MessageResult::Cancel << QString("Confirm");
    QTest::newRow("question, close box") << ask << yesNo << "close" << MessageResult::Cancel << QString("Confirm");
    QTest::newRow("warning, OK") << MessageKind::Warning << ok << "click OK" << MessageResult::Ok << QString("Warning");
    QTest::newRow("error, Return") << MessageKind::Error << ok << "Return" << MessageResult::Ok << QString("Error");
    QTest::newRow("information, Esc")
        << MessageKind::Information << ok << "Esc" << MessageResult::Cancel << QString("Information");
    QTest::newRow("warning, close box")
        << MessageKind::Warning << ok << "close" << MessageResult::Cancel << QString("Warning");
    QTest::newRow("question with OK") << ask << ok << "click OK" << MessageResult::Ok << QString("Confirm");
    QTest::newRow("yes/no/cancel, Yes") << ask << yesNoCancel << "click Yes" << MessageResult::Yes << QString("Confirm");
    QTest::newRow("yes/no/cancel, No") << ask << yesNoCancel << "click No" << MessageResult::No << QString("Confirm");
    QTest::newRow("yes/no/cancel, Cancel") << ask << yesNoCancel << "click Cancel" << MessageResult::Cancel << QString("Confirm");
    QTest::newRow("yes/no/cancel, Return takes Yes") << ask << yesNoCancel << "Return" << MessageResult::Yes << QString("Confirm");
    QTest::newRow("yes/no/cancel, Esc") << ask << yesNoCancel << "Esc" << MessageResult::Cancel << QString("Confirm");
    QTest::newRow("yes/no/cancel, close box") << ask << yesNoCancel << "close" << MessageResult::Cancel << QString("Confirm");
    QTest::newRow("yes/cancel, Yes") << ask << yesCancel << "click Yes" << MessageResult::Yes << QString("Confirm");
    QTest::newRow("yes/cancel, Cancel") << ask << yesCancel << "click Cancel" << MessageResult::Cancel << QString("Confirm");
    QTest::newRow("yes/cancel, Return takes Yes") << ask << yesCancel << "Return" << MessageResult::Yes << QString("Confirm");
    QTest::newRow("yes/cancel, Esc") << ask << yesCancel << "Esc" << MessageResult::Cancel << QString("Confirm");
    // clang-format on
}

void TestMessageDialog::realBox()
{
    QFETCH(MessageKind, kind);
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, action);
    QFETCH(MessageResult, result);
    QFETCH(QString, title);

    SeenBox seen;
    handleNextBox(&seen, [action](QMessageBox *box) {
        if (action == QLatin1String("click Yes"))
            box->button(QMessageBox::Yes)->click();
        else if (action == QLatin1String("click No"))
            box->button(QMessageBox::No)->click();
        else if (action == QLatin1String("click OK"))
            box->button(QMessageBox::Ok)->click();
        else if (action == QLatin1String("click Cancel"))
            box->button(QMessageBox::Cancel)->click();
        else if (action == QLatin1String("Return"))
            pressKey(box, Qt::Key_Return);
        else if (action == QLatin1String("Esc"))
            pressKey(box, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            box->close();
    });

    // Blocks until the action closes the box; seen was filled just before that.
    const MessageResult answer = showMessage(kind, QStringLiteral("Replace the file?"), buttons);

    QVERIFY(seen.found);
    QCOMPARE(answer, result);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, QStringLiteral("Replace the file?"));
    // Yes is the default whenever it is offered, and OK otherwise. The three forms with named
    // buttons have their own rows in namedButtons and fail here.
    switch (buttons) {
    case MessageButtons::YesNo:
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        break;
    case MessageButtons::YesNoCancel:
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        break;
    case MessageButtons::YesCancel:
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        break;
    case MessageButtons::Ok:
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.defaultButton, QMessageBox::Ok);
        break;
    case MessageButtons::OverwriteSaveAsCancel:
    case MessageButtons::OpenReadOnlyCancel:
    case MessageButtons::CancellationSaveAnywayCancel:
        QFAIL("a form of its own, in namedButtons");
    }
    // Each kind maps to one icon, with errors shown by the critical icon.
    switch (kind) {
    case MessageKind::Warning:
        QCOMPARE(seen.icon, QMessageBox::Warning);
        break;
    case MessageKind::Error:
        QCOMPARE(seen.icon, QMessageBox::Critical);
        break;
    case MessageKind::Information:
        QCOMPARE(seen.icon, QMessageBox::Information);
        break;
    case MessageKind::Confirmation:
        QCOMPARE(seen.icon, QMessageBox::Question);
        break;
    }
}

// Captions are listed in sorted order to match the sorted list taken from the box. A caption keeps
// its "&" mnemonic marker, and matching includes it.
void TestMessageDialog::namedButtons_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("press");
    QTest::addColumn<MessageResult>("result");

    const MessageButtons overwrite = MessageButtons::OverwriteSaveAsCancel;
    const QStringList overwriteCaptions{"&Overwrite", "&Save As...", "Cancel"};
    // The first named button answers Yes, the second answers No, and Cancel answers Cancel.
    QTest::newRow("Overwrite") << overwrite << overwriteCaptions << "&Overwrite"
                               << MessageResult::Yes;
    QTest::newRow("Save As...") << overwrite << overwriteCaptions << "&Save As..."
                                << MessageResult::No;
    QTest::newRow("Cancel") << overwrite << overwriteCaptions << "Cancel" << MessageResult::Cancel;
    // In this form Return answers No, never Yes, so Overwrite needs a click. In the other two
    // forms Return takes the Yes button.
    QTest::newRow("Return takes Save As, never Overwrite")
        << overwrite << overwriteCaptions << "Return" << MessageResult::No;
    QTest::newRow("Esc") << overwrite << overwriteCaptions << "Esc" << MessageResult::Cancel;
    const MessageButtons readOnly = MessageButtons::OpenReadOnlyCancel;
    const QStringList readOnlyCaptions{"Cancel", "Open &Read-Only"};
    QTest::newRow("Open Read-Only")
        << readOnly << readOnlyCaptions << "Open &Read-Only" << MessageResult::Yes;
    QTest::newRow("read-only, Return")
        << readOnly << readOnlyCaptions << "Return" << MessageResult::Yes;
    QTest::newRow("read-only, Esc")
        << readOnly << readOnlyCaptions << "Esc" << MessageResult::Cancel;
    const MessageButtons issued = MessageButtons::CancellationSaveAnywayCancel;
    const QStringList issuedCaptions{"&Cancellation...", "Cancel", "Save &Anyway"};
    QTest::newRow("issued: Cancellation")
        << issued << issuedCaptions << "&Cancellation..." << MessageResult::Yes;
    QTest::newRow("issued: Save Anyway")
        << issued << issuedCaptions << "Save &Anyway" << MessageResult::No;
    QTest::newRow("issued: Return writes the cancellation")
        << issued << issuedCaptions << "Return" << MessageResult::Yes;
    QTest::newRow("issued: Esc") << issued << issuedCaptions << "Esc" << MessageResult::Cancel;
}

// The question before another program's changes are overwritten.
void TestMessageDialog::namedButtons()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, press);
    QFETCH(MessageResult, result);

    SeenBox seen;
    QStringList shown;
    handleNextBox(&seen, [&](QMessageBox *box) {
        // Captions are recorded before any press, while every button still exists.
        for (QAbstractButton *button : box->buttons())
            shown.append(button->text());
        if (press == QLatin1String("Return") || press == QLatin1String("Esc")) {
            pressKey(box, press == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        // Clicks the button whose text, mnemonic marker included, equals the row's press.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == press)
                button->click();
        }
    });

    const MessageResult answer =
        showMessage(MessageKind::Confirmation, QStringLiteral("Changed."), buttons);

    QVERIFY(seen.found);
    QCOMPARE(answer, result);
    // Sorted so the comparison does not depend on the order in which the box lays out its buttons.
    shown.sort();
    QCOMPARE(shown, captions);
}

void TestMessageDialog::textShownAsIs()
{
    SeenBox seen;
    handleNextBox(&seen, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });

    // Markup, an ampersand and a CR LF pair must reach the box unchanged. The PlainText format
    // keeps the tags from being rendered.
    const QString text = QStringLiteral("<no style sheet> & <b>bold</b>\r\nnext line");
    showMessage(
        MessageRequest{MessageKind::Error, QStringLiteral("Tallyvane"), text, MessageButtons::Ok});

    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("Tallyvane"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.textFormat, Qt::PlainText);
}

void TestMessageDialog::boxOverActiveWindow()
{
    QWidget window;
    window.show();
    window.activateWindow();
    // Activation is asynchronous, so the test waits for it before the box picks its parent.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    SeenBox seen;
    handleNextBox(&seen, [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
    showMessage(MessageKind::Information, QStringLiteral("Saved"));

    QVERIFY(seen.found);
    // The box is parented to the window that was active when showMessage was called.
    QCOMPARE(seen.parent, &window);
}

QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
