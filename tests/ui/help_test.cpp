// Help: both help files carry every topic the program opens, the file follows
// the language, and "?" opens the viewer at the current computation's topic.
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include "ui/help_viewer.h"
#include "ui/main_window.h"

using namespace ketu;

namespace {

// The help files of the source tree, next to this test's sources.
QString SourceHelpFile(const QString& name) {
  // Resolves against this source file's own path, so the help files are found only while the
  // source tree sits where the test was compiled. From tests/ui, "../../help/" reaches the tree's
  // help folder.
  return QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../../help/" + name);
}

// Every anchor the help viewer is opened at. The data function crosses these 14 topics with the 2
// help files, giving 28 rows.
const char* const kTopics[] = {"pci_1",
                               "test",
                               "test_stability",
                               "test_normality",
                               "test_odlehlych_hodnot",
                               "test_centrovani_procesu",
                               "multi_test_stability",
                               "multi_test_normality",
                               "multi_test_centrovani_procesu",
                               "multi_cp_cpm",
                               "multi_test_odlehlych_hodnot",
                               "multi_vektory",
                               "tisk_grafu",
                               "tisk_tabulky"};

// On a file that cannot be opened this returns an empty string, so the anchor count below comes
// out 0 and the row fails instead of aborting.
QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once for the whole test object. Both language files are copied into dir_, and every
  // MainWindow below is given that directory.
  void initTestCase() {
    for (const char* name : {"KetuCZ.hlp", "KetuA.hlp"})
      QVERIFY(QFile::copy(SourceHelpFile(name), dir_.filePath(name)));
  }

  void everyTopicHasContentInBothLanguages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("topic");
    for (const char* file : {"KetuCZ.hlp", "KetuA.hlp"})
      for (const char* topic : kTopics) QTest::newRow((std::string(file) + " " + topic).c_str()) << file << topic;
  }
  void everyTopicHasContentInBothLanguages() {
    QFETCH(QString, file);
    QFETCH(QString, topic);
    const QString html = ReadAll(dir_.filePath(file));
    const QString anchor = QString("<a name=\"%1\"></a>").arg(topic);
    // Exactly one match rules out both a missing topic and a topic defined twice.
    QCOMPARE(html.count(anchor), 1);
    // A topic is a heading followed by real text, not an empty stub.
    const int start = html.indexOf(anchor);
    // The section runs to the next anchor, or to the end of the file. With the anchor at 1000 and
    // the next one at 1300, the section has 300 characters and the row fails the 400 limit.
    const int next = html.indexOf("<a name=", start + anchor.size());
    const QString section = html.mid(start, (next < 0 ? html.size() : next) - start);
    QVERIFY2(section.size() > 400, qPrintable(topic));
  }

  void startCopiesTheCzechFileAndTheSwitchTheEnglishOne() {
    // Constructing the window must already have written Ketu.hlp as a copy of the Czech file.
    MainWindow window(1, dir_.path().toStdString());
    const QString copy = dir_.filePath("Ketu.hlp");
    QCOMPARE(ReadAll(copy), ReadAll(dir_.filePath("KetuCZ.hlp")));
    // Each trigger toggles the language. The second trigger checks that Ketu.hlp is rewritten on
    // every switch, not only on the first.
    window.MenuAction("Jazyk1")->trigger();
    QCOMPARE(ReadAll(copy), ReadAll(dir_.filePath("KetuA.hlp")));
    window.MenuAction("Jazyk1")->trigger();
    QCOMPARE(ReadAll(copy), ReadAll(dir_.filePath("KetuCZ.hlp")));
  }

  void questionButtonOpensTheCurrentTopic() {
    MainWindow window(1, dir_.path().toStdString());
    window.show();
    // Waits until the window is on screen, so the help window's visibility and the optional grab
    // reflect real showing.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.MenuAction("TestStabilityProcesu")->trigger();
    window.findChild<QToolButton*>("Button1")->click();
    QVERIFY(window.Help().isVisible());
    QCOMPARE(window.Help().CurrentTopic(), QString("test_stability"));
    // Checks that the text of the section was loaded, not only that the topic name was recorded.
    QVERIFY(window.Help().Browser()->toPlainText().contains("MSSD"));
    if (const QString dir = qEnvironmentVariable("KETU_SCREENSHOT_DIR"); !dir.isEmpty())
      window.Help().grab().save(QDir(dir).filePath("help.png"));
    // A computation without a topic of its own opens "test".
    window.MenuAction("TestMiNeT")->trigger();
    // The topic is checked after this menu action, so AktualniVypocet must leave the viewer at the
    // fallback topic.
    window.MenuAction("AktualniVypocet")->trigger();
    QCOMPARE(window.Help().CurrentTopic(), QString("test"));
  }

 private:
  // Lives as long as the test object, so the copied files and Ketu.hlp stay for every slot and are
  // deleted with the object.
  QTemporaryDir dir_;
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
