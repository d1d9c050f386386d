// Start-up: initialise the application, create the main window, run.
#include "grafische_Darstellung.h"

int main() {
    vcl::Application.Initialize();
    vcl::Application.CreateForm(Form1);
    vcl::Application.Run();
    vcl::Application.Finalize();
    return 0;
}
