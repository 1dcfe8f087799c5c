// The real message boxes answered through their buttons, and the fakes the other tests rely on.
#include "gui/Dialogs.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Clicks the button with the given text on the message box that opens next.
void clickWhenShown(const QString& buttonText, QStringList* seenButtons,
                    QString* boxTitle = nullptr) {
    // A zero-delay timer runs only once the event loop turns, which happens inside the box's modal
    // loop, so this must be called before the box is opened. Every button's text is recorded, not
    // only the clicked one. A failing QVERIFY returns from the lambda alone, not from the test.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (boxTitle)
            *boxTitle = box->windowTitle();
        QPushButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seenButtons->append(b->text());
            if (b->text() == buttonText)
                target = qobject_cast<QPushButton*>(b);
        }
        // With no button of that text nothing is clicked, and the box stays open after the
        // failure.
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
    });
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a button label with the answer it must give, stored and compared as an int.
    void confirmMapsRussianButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << "Да" << int(Dialogs::Answer::Yes);
        QTest::newRow("no") << "Нет" << int(Dialogs::Answer::No);
        QTest::newRow("cancel") << "Отмена" << int(Dialogs::Answer::Cancel);
    }
    void confirmMapsRussianButtons() {
        QFETCH(QString, button);
        QFETCH(int, answer);
        QStringList seen;
        clickWhenShown(button, &seen);
        const auto got = Dialogs::instance().confirm(nullptr, "Продолжить?");
        QCOMPARE(int(got), answer);
        // Sorted first, so the check does not depend on the order of the buttons in the box.
        seen.sort();
        QCOMPARE(seen, (QStringList{"Да", "Нет", "Отмена"}));
    }

    // Every box carries the application's title.
    void messageHasSingleOkButtonAndTitle() {
        // The title is static and stays set for the tests that follow in this program.
        Dialogs::setTitle("Программа тестирования машинистов");
        QStringList seen;
        QString title;
        clickWhenShown("OK", &seen, &title);
        Dialogs::instance().message(nullptr, "Готово", Dialogs::Icon::Information);
        QCOMPARE(seen, QStringList{"OK"});
        QCOMPARE(title, QStringLiteral("Программа тестирования машинистов"));
    }

    void fakeDialogsAnswerInOrderAndRecord() {
        QStringList failures;
        {
            // While it lives, the fake is Dialogs::instance(); every mismatch goes to the callback
            // instead of failing at once, so the test can count them.
            FakeDialogs fake([&](const QString& f) { failures << f; });
            QCOMPARE(&Dialogs::instance(), static_cast<Dialogs*>(&fake));
            // Answers are queued in the order the calls must arrive: confirm, then openFile, then
            // message.
            fake.expectConfirm(Dialogs::Answer::No);
            fake.expectOpenFile("/tmp/x/null.bmp");
            fake.expectMessage();
            QCOMPARE(Dialogs::instance().confirm(nullptr, "Q"), Dialogs::Answer::No);
            QCOMPARE(Dialogs::instance().openFile(nullptr, "T", "/d", "null.bmp", "f"),
                     QString("/tmp/x/null.bmp"));
            Dialogs::instance().message(nullptr, "M", Dialogs::Icon::Error);
            QVERIFY(failures.isEmpty());
            QCOMPARE(fake.pending(), 0);
            QCOMPARE(fake.messages(), QStringList{"M"});
            // shown() holds every dialog in call order, index 1 being the openFile call with its
            // directory.
            QCOMPARE(fake.shown().at(1).directory, QString("/d"));
            QCOMPARE(fake.shown().at(2).icon, Dialogs::Icon::Error);

            // Nothing queued, then the wrong kind queued: both are failures.
            Dialogs::instance().message(nullptr, "unexpected", Dialogs::Icon::Warning);
            fake.expectMessage();
            // A message answer is queued but a confirm arrives: the second failure, and the
            // confirm answers Cancel while the queued message answer stays unused.
            QCOMPARE(Dialogs::instance().confirm(nullptr, "wrong kind"), Dialogs::Answer::Cancel);
            QCOMPARE(failures.size(), 2);
        }
        // The message answer that was never used is reported when the fake goes.
        QCOMPARE(failures.size(), 3);
        // Once the fake is destroyed, instance() is no longer the fake.
        QVERIFY(dynamic_cast<FakeDialogs*>(&Dialogs::instance()) == nullptr);
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
