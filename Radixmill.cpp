// The converter window program.
#include <vcl/Forms.h>

#include "main.h"

// Without a return statement, main exits with 0 once Run returns.
int main(int argc, char** argv)
{
    vcl::TApplication Application(argc, argv);
    Application.Initialize();
    Application.CreateForm(fMain);
    Application.Run();
}
