#include "kits/display/ImageFiles.h"

#include "foundation/SceneValidation.h"
#include "kits/display/SgiImage.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <Inventor/SbString.h>

#include <mutex>
#include <vector>

namespace {

constexpr int kMaxSide = 32767;
constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;

SbBool readForSceneGraph(const SbString& fileName, SbImage* image, void*)
{
    if (!image)
        return FALSE;
    // Always handled: a picture Qt does not read stays an empty image, and is told as refused.
    // Given back unhandled, it would go to the plug-in library, whose readers crash on damaged
    // files (a GIF header cut short).
    if (readImageFile(fileName.getString(), *image) != ImageFileRead::Read) {
        image->setValue(SbVec2s(0, 0), 0, nullptr);
        notePictureRefused(fileName.getString());
    }
    return TRUE;
}

// An SGI image (a format Qt does not know) read by our own checked reader: Read, Unreadable for
// a damaged one, UnknownFormat when the file is no SGI image.
ImageFileRead readSgiImageFile(const QString& fileName, SbImage& image)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ImageFileRead::Unreadable;
    const QByteArray head = file.peek(2);
    if (!sgiimage::looksLikeSgiImage(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size())))
        return ImageFileRead::UnknownFormat;
    // Four channels of two bytes at the largest picture, with the row tables and the header.
    if (file.size() > kMaxPixels * 8 + 64LL * kMaxSide + 512)
        return ImageFileRead::Unreadable;
    const QByteArray bytes = file.readAll();
    sgiimage::Picture picture;
    if (!sgiimage::readSgiImage(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), kMaxSide,
                                kMaxPixels, picture))
        return ImageFileRead::Unreadable;
    image.setValue(SbVec2s(short(picture.width), short(picture.height)), picture.components, picture.pixels.data());
    return ImageFileRead::Read;
}

} // namespace

ImageFileRead readImageFile(const char* fileName, SbImage& image)
{
    if (!fileName || !*fileName)
        return ImageFileRead::Unreadable;
    QImageReader reader(QString::fromLocal8Bit(fileName));
    // The format from the content alone: a name's extension does not decide.
    reader.setDecideFormatFromContent(true);
    if (reader.format().isEmpty()) {
        if (reader.error() != QImageReader::UnsupportedFormatError)
            return ImageFileRead::Unreadable;
        return readSgiImageFile(QString::fromLocal8Bit(fileName), image);
    }
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide ||
                           static_cast<qint64>(size.width()) * size.height() > kMaxPixels))
        return ImageFileRead::Unreadable;
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() > kMaxSide || picture.height() > kMaxSide ||
        static_cast<qint64>(picture.width()) * picture.height() > kMaxPixels)
        return ImageFileRead::Unreadable;

    int components = 3;
    if (picture.hasAlphaChannel()) {
        components = picture.allGray() ? 2 : 4;
        picture = picture.convertToFormat(QImage::Format_RGBA8888);
    } else if (picture.allGray()) {
        components = 1;
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    } else {
        picture = picture.convertToFormat(QImage::Format_RGB888);
    }
    const int width = picture.width(), height = picture.height();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * components);
    for (int row = 0; row < height; ++row) {
        // Qt's first row is the top one; the scene graph's the bottom one.
        const uchar* from = picture.constScanLine(height - 1 - row);
        unsigned char* to = pixels.data() + static_cast<size_t>(row) * width * components;
        if (components == 2) {
            for (int x = 0; x < width; ++x) {
                to[2 * x] = from[4 * x];
                to[2 * x + 1] = from[4 * x + 3];
            }
        } else {
            std::copy(from, from + static_cast<size_t>(width) * components, to);
        }
    }
    image.setValue(SbVec2s(static_cast<short>(width), static_cast<short>(height)), components, pixels.data());
    return ImageFileRead::Read;
}

void installImageFileReader()
{
    static std::once_flag once;
    std::call_once(once, [] { SbImage::addReadImageCB(readForSceneGraph, nullptr); });
}
