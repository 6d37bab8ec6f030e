// The check program without a window: registers the converter's check
// suites, prints a line per case and the counts, and exits 0 only when
// every case passed; --help prints its usage instead.
#include <dunit/TextTestRunner.h>

#include "TestConvertor.h"
#include "TestConvertor1.h"

int main(int argc, char** argv)
{
    // The report lists the suites in the order registered here.
    TestConvertor::Register();
    TestConvertor1::Register();
    return dunit::TextTestRunner::RunRegisteredTests(argc, argv);
}
