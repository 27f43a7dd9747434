// Renders the program's SVG icon to a square PNG: render-icon SVG SIZE PNG.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: render-icon SVG SIZE PNG\n", stderr);
        return 2;
    }
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    // Text that is not a number gives 0, which the check below turns away along with negative
    // sizes.
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    if (!renderer.isValid() || size <= 0) {
        std::fputs("render-icon: cannot read the SVG or the size\n", stderr);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new image's pixels are uninitialised, so whatever the drawing leaves bare would hold
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // The file name's suffix picks the format.
    return image.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
