// Records the default input into a temporary folder until it is killed: the parent test kills
// it and then looks at what a killed recording leaves behind.
//   record_until_killed FOLDER
// Prints "recording" once the recording runs.
#include "recording/qt_audio_recorder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_until_killed FOLDER\n");
        return 2;
    }
    quillan::QtAudioRecorder recorder(QString::fromLocal8Bit(argv[1]));
    std::optional<QString> failure = recorder.open();
    failure = failure ? failure : recorder.setPcm();
    failure = failure ? failure : recorder.setFormat(44100, 16, 2);
    failure = failure ? failure : recorder.record();
    if (failure) {
        std::fprintf(stderr, "%s\n", failure->toLocal8Bit().constData());
        return 1;
    }
    std::printf("recording\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
