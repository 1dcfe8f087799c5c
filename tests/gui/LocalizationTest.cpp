// The fonts the windows are drawn for and Qt's own texts in Russian.
#include "gui/Localization.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeySequence>
#include <QtTest>

class LocalizationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(setUpFontsAndLanguage(*qApp)); }

    void arialFacesResolveToMetricCompatibleFont_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("Arial Cyr") << "Arial Cyr";
        QTest::newRow("Arial") << "Arial";
    }
    void arialFacesResolveToMetricCompatibleFont() {
        QFETCH(QString, family);
        const QFontInfo info{QFont(family)};
        // Where the face itself is installed it is used; elsewhere Liberation Sans stands in.
        QVERIFY2(info.family() == family || info.family() == "Liberation Sans",
                 qPrintable(info.family()));
    }

    void standardTextsAreRussian() {
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Открыть"));
        QCOMPARE(QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText),
                 QStringLiteral("Пробел"));
    }
};

QTEST_MAIN(LocalizationTest)
#include "LocalizationTest.moc"
