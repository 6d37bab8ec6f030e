// Writes the runner's settings file over and over, alternating two texts,
// until it is killed, or ends with 1 the first time a save fails: the other
// process of the tests that a kill while saving leaves one whole file, and
// that a save leaves the file of a running (here: stopped) save alone.
//   SettingsWriter <path> <text A file> <text B file>
#include <dunit/qt/SettingsFile.h>

#include <QByteArray>
#include <QFile>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    QByteArray Texts[2];
    for (int I = 0; I < 2; ++I) {
        QFile File(QFile::decodeName(argv[2 + I]));
        if (!File.open(QIODevice::ReadOnly))
            return 2;
        Texts[I] = File.readAll();
    }
    const QString Path = QFile::decodeName(argv[1]);
    for (unsigned long N = 0;; ++N)
        if (!dunit::WriteSettingsFile(Path, Texts[N % 2].toStdString()))
            return 1;
}
