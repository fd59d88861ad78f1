/*
 * Builds a fixed-pitch typewriter font that tries Courier New before Liberation Mono.
 */
#include "app/options/ReportFont.h"

#include <QStringList>

QFont reportFont(double pixelHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    // The height is truncated: 12.9 gives 12, and 0.4 gives 0, which is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(pixelHeight)));
    return font;
}
