#pragma once

namespace gui {
class Application;
}

// Brings every service to life in its fixed order; true when the event loop is to run.
bool startup(gui::Application& application);
