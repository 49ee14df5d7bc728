#pragma once

#include <QApplication>

namespace gui {

// The program's QApplication. Command line and single-instance handling come with the
// application shell; until then every start is a first instance.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    void initialize();
    bool otherInstanceRunning() const { return m_otherInstanceRunning; }

private:
    bool m_otherInstanceRunning = false;
};

} // namespace gui
