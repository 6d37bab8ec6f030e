// The check program: registers the converter's check suites, then opens
// the runner window on them.
#include <dunit/GUITestRunner.h>
#include <vcl/Forms.h>

#include "TestConvertor.h"
#include "TestConvertor1.h"

int main(int argc, char** argv)
{
    vcl::TApplication Application(argc, argv);
    // The suites stand in the runner's tree in the order registered here.
    TestConvertor::Register();
    TestConvertor1::Register();
    Application.Initialize();
    dunit::GUITestRunner::RunRegisteredTests();
}
