// A converter program whose main window cannot be made, as when the
// system refuses one: its form fails as the platform's does then.
#include <vcl/Forms.h>
#include <vcl/SysUtils.h>

#include "main.h"

namespace {

class TUnmadeMain : public TfMain {
public:
    TUnmadeMain() { vcl::Assert(false, "Cannot create the form's window"); }
};

TUnmadeMain* Unmade = nullptr;

} // namespace

int main(int argc, char** argv)
{
    vcl::TApplication Application(argc, argv);
    Application.Initialize();
    Application.CreateForm(Unmade);
    Application.Run();
}
