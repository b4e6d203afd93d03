// Test entry point shared by the logic tests: a QCoreApplication exists for the duration of
// the run, so codecs, files and event loops behave as in the program.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
