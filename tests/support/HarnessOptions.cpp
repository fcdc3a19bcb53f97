#include "support/HarnessOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

HarnessOptions HarnessOptions::parse(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Grab the window into <file> and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("Use the dark appearance."));
    parser.addOptions({screenshot, dark});
    parser.process(app);
    return {parser.isSet(dark), parser.value(screenshot)};
}
