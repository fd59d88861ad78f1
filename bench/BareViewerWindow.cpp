// The yardstick of the start-up benchmark: a bare main window holding an examiner viewer, shown
// and closed the way VELDRA's unattended run does it, reporting the same process age.
#include "platform/GraphicsLibraries.h"
#include "app/ProcessAge.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    SoQt::init(static_cast<QWidget*>(nullptr));
    QMainWindow window;
    window.setGeometry(10, 10, 490, 390);
    auto* holder = new QWidget(&window);
    window.setCentralWidget(holder);
    auto* viewer = new SoQtExaminerViewer(holder, "BareViewer", TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER);
    auto* root = new SoSeparator;
    root->ref();
    viewer->setSceneGraph(root);
    window.show();
    window.repaint();
    QTimer::singleShot(0, &window, [&window] {
        holdGraphicsLibraries();
        std::printf("bare viewer window shown after %lld ms\n", static_cast<long long>(processAgeMs()));
        std::fflush(stdout);
        window.close();
    });
    const int status = QApplication::exec();
    delete viewer;
    root->unref();
    return status;
}
