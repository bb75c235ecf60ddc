// Fills a folder with a lived-in home for the real program (see SeededHome)
// and prints the files the File Tray should hold, one a line.
//
//   amvo-seed-home FOLDER [--language english|arabic|system] [--look light|dark|system]
#include "SeededHome.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Images are drawn and encoded, which needs the image plugins but no
    // screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills FOLDER with a home that looks lived in."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The home to fill."));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("english, arabic or system."),
                                      QStringLiteral("language"), QStringLiteral("english"));
    const QCommandLineOption look(QStringLiteral("look"), QStringLiteral("light, dark or system."),
                                  QStringLiteral("look"), QStringLiteral("light"));
    parser.addOption(language);
    parser.addOption(look);
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    SeededHome home(parser.positionalArguments().first());
    SeededHome::Options options;
    options.language = parser.value(language);
    options.look = parser.value(look);
    if (!home.write(options)) {
        QTextStream(stderr) << "amvo-seed-home: could not write " << home.home() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    for (const QString &file : home.heldFiles())
        out << file << '\n';
    return 0;
}
