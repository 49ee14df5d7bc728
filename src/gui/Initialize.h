#pragma once

namespace gui {

class Application;

// The last step of start-up: the user's language, the message-box captions and the colour, font
// and picture registries, before any window exists. True when the event loop is to run.
bool initialize(Application& application);

} // namespace gui
