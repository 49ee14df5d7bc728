#include "support/TestMain.h"
class TestLogger : public QObject
{
    Q_OBJECT private slots : void placeholder() {}
};
POSTURA_TEST_CORE_MAIN(TestLogger)
#include "test_logger.moc"
