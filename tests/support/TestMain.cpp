// The main of every test program: the Qt application object, and a fresh
// temporary home around each test.
#include "TempHome.h"

#include "theme/TovikInterfaceFont.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <memory>

namespace {

class TempHomePerTest : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override { m_home = std::make_unique<TempHome>(); }
    void OnTestEnd(const testing::TestInfo &) override { m_home.reset(); }

    std::unique_ptr<TempHome> m_home;
};

} // namespace

int main(int argc, char **argv)
{
    // The suite gives the same answers whatever language the machine runs
    // in; tests about another language set it themselves. Before the
    // application object, which reads the locale once.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qputenv("LANGUAGE", "en");
    // Before the application object, which may read the environment.
    TempHome processHome;
    testing::InitGoogleMock(&argc, argv);
    QApplication application(argc, argv);
    // Texts are measured and drawn in the face the program uses, so a test
    // lays a view out as a user sees it; a test of the Arabic interface
    // sets the Arabic interface's font itself.
    TovikInterfaceFont::registerFaces();
    QApplication::setFont(TovikInterfaceFont::font(QStringLiteral("en")));
    testing::UnitTest::GetInstance()->listeners().Append(new TempHomePerTest);
    return RUN_ALL_TESTS();
}
