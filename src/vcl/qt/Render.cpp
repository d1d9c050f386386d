// The Qt back end paints a form's client area into memory (vcl/Backend.h).
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "vcl/Backend.h"
#include "vcl/Graphics.h"
#include "vcl/qt/Qt.h"

namespace vcl {
namespace backend {

bool PaintClientArea(Handle* Form, double Scale, TBitmap& Bitmap) {
    QWidget* w = qt::Widget(Form);
    if (w == nullptr) return false;
    const int width = static_cast<int>(std::lround(w->width() * Scale));
    const int height = static_cast<int>(std::lround(w->height() * Scale));
    Bitmap.Width = width;
    Bitmap.Height = height;
    Bitmap.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The image paints straight into the bitmap's storage: 0xFFRRGGBB a pixel.
    QImage image(reinterpret_cast<uchar*>(Bitmap.Pixels.data()), width, height, width * 4, QImage::Format_RGB32);
    image.setDevicePixelRatio(Scale);
    // A window that keeps no screen current still paints here.
    const bool updates = w->updatesEnabled();
    if (!updates) w->setUpdatesEnabled(true);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (!updates) w->setUpdatesEnabled(false);
    for (std::uint32_t& p : Bitmap.Pixels) p &= 0xFFFFFF;
    return true;
}

// With no font at all Qt still lists fontconfig's generic names (such as
// "Sans Serif"), but the font it resolves to has no family.
bool CanPaintText() {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans")});
    return !QFontInfo(font).family().isEmpty();
}

}  // namespace backend
}  // namespace vcl
