#include "gui/Application.h"

namespace gui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

void Application::initialize()
{
    m_otherInstanceRunning = false;
}

} // namespace gui
