// sonofilt: converts one finished recording as its command string asks, then ends.
#include "converter/command_string.h"
#include "converter/converter_files.h"
#include "converter/form_frontend.h"
#include "converter/process_tool_starter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sonofilt"));

    const QString programFolder = QApplication::applicationDirPath();
    // PATH is split on colons with empty entries dropped; the resolver searches these folders
    // after the program's own folder.
    const QStringList searchPath = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    quillan::ProcessToolStarter tools(programFolder, searchPath);
    quillan::LocalFiles files;
    // The arguments after the program's name are joined back into one command string for the job;
    // the form drives the job and closes itself when it ends, which lets exec return.
    quillan::FormFrontend form(quillan::joinArguments(QApplication::arguments().mid(1)), programFolder, tools, files);
    form.show();
    return QApplication::exec();
}
