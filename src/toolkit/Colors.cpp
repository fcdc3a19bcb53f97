/*
 * Supplies the fixed colours of the interface in light and dark pairs, a rotating list of sample
 * colours and a parser for hexadecimal colour text. The pair functions do not look at the
 * appearance themselves; a caller picks one of the two, with isDark() as the test. Each colour is
 * built on its first call and then returned by reference to the same object. Only the sample
 * colours pass through the parser; the pairs are given as fractions from 0 to 1.
 */
#include "toolkit/Colors.h"

#include "toolkit/Appearance.h"

#include <QGuiApplication>
#include <QRegularExpression>

namespace quenlark {

bool Colors::isDark()
{
    // Without a GUI application the answer is light, and the test comes first so that the service
    // is not created too early.
    return qGuiApp && AppearanceService::shared().isDark();
}

const QColor& Colors::loginTitleLight()
{
    // The fourth number is the opacity: 0.8 lets a fifth of what lies behind show through, so the
    // visible shade depends on the background.
    static const QColor color = QColor::fromRgbF(0.89f, 0.32f, 0.29f, 0.8f);
    return color;
}

const QColor& Colors::loginTitleDark()
{
    static const QColor color = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.7f);
    return color;
}

const QColor& Colors::backgroundLight()
{
    static const QColor color = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f);
    return color;
}

const QColor& Colors::backgroundDark()
{
    static const QColor color = QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1.0f);
    return color;
}

const QColor& Colors::borderLight()
{
    static const QColor color = QColor::fromRgbF(0.87f, 0.87f, 0.87f, 1.0f);
    return color;
}

const QColor& Colors::borderDark()
{
    // Darker than the dark background, 0.06 against 0.12, just as the light border is darker than
    // white.
    static const QColor color = QColor::fromRgbF(0.06f, 0.06f, 0.06f, 1.0f);
    return color;
}

const QColor& Colors::headerLight()
{
    static const QColor color = QColor::fromRgbF(0.94f, 0.94f, 0.94f, 1.0f);
    return color;
}

const QColor& Colors::headerDark()
{
    static const QColor color = QColor::fromRgbF(0.21f, 0.21f, 0.21f, 1.0f);
    return color;
}

const QColor& Colors::footerTextHoverLight()
{
    // Hovering moves the text away from the background: down from 0.44 to 0.29 in light, up from
    // 0.52 to 0.9 in dark.
    static const QColor color = QColor::fromRgbF(0.29f, 0.29f, 0.29f, 1.0f);
    return color;
}

const QColor& Colors::footerTextHoverDark()
{
    static const QColor color = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f);
    return color;
}

const QColor& Colors::footerTextLight()
{
    static const QColor color = QColor::fromRgbF(0.44f, 0.43f, 0.44f, 1.0f);
    return color;
}

const QColor& Colors::footerTextDark()
{
    static const QColor color = QColor::fromRgbF(0.52f, 0.52f, 0.52f, 1.0f);
    return color;
}

const QColor& Colors::tabSelectedLight()
{
    static const QColor color = QColor::fromRgbF(0.94f, 0.94f, 0.94f, 1.0f);
    return color;
}

const QColor& Colors::tabSelectedDark()
{
    // Blue-tinted, about (51, 82, 115) in bytes, whereas the light counterpart is a neutral grey.
    static const QColor color = QColor::fromRgbF(0.2f, 0.32f, 0.45f, 1.0f);
    return color;
}

const QColor& Colors::tabLight()
{
    static const QColor color = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f);
    return color;
}

const QColor& Colors::tabDark()
{
    static const QColor color = QColor::fromRgbF(0.14f, 0.14f, 0.14f, 1.0f);
    return color;
}

const QColor& Colors::tabHoverLight()
{
    static const QColor color = QColor::fromRgbF(0.98f, 0.98f, 0.98f, 1.0f);
    return color;
}

const QColor& Colors::tabHoverDark()
{
    // Hovering darkens a tab in both appearances, here from 0.14 to 0.12 and in light from 1.0 to
    // 0.98.
    static const QColor color = QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1.0f);
    return color;
}

const QColor& Colors::barLight()
{
    static const QColor color = QColor::fromRgbF(0.99f, 0.99f, 0.99f, 1.0f);
    return color;
}

const QColor& Colors::barDark()
{
    static const QColor color = QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1.0f);
    return color;
}

const QColor& Colors::toolbarButtonHoverLight()
{
    // The four toolbar button colours equal the footer text ones but are separate objects, so a
    // change to one set leaves the other as it is.
    static const QColor color = QColor::fromRgbF(0.29f, 0.29f, 0.29f, 1.0f);
    return color;
}

const QColor& Colors::toolbarButtonHoverDark()
{
    static const QColor color = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f);
    return color;
}

const QColor& Colors::toolbarButtonLight()
{
    static const QColor color = QColor::fromRgbF(0.44f, 0.43f, 0.44f, 1.0f);
    return color;
}

const QColor& Colors::toolbarButtonDark()
{
    static const QColor color = QColor::fromRgbF(0.52f, 0.52f, 0.52f, 1.0f);
    return color;
}

const QColor& Colors::progressTrackLight()
{
    static const QColor color = QColor::fromRgbF(0.86f, 0.86f, 0.86f, 1.0f);
    return color;
}

const QColor& Colors::progressTrackDark()
{
    static const QColor color = QColor::fromRgbF(0.32f, 0.32f, 0.33f, 1.0f);
    return color;
}

const QColor& Colors::progressBarLight()
{
    // About (59, 153, 252) in bytes; the dark variant is a deeper blue.
    static const QColor color = QColor::fromRgbF(0.23f, 0.6f, 0.99f, 1.0f);
    return color;
}

const QColor& Colors::progressBarDark()
{
    static const QColor color = QColor::fromRgbF(0.19f, 0.42f, 0.85f, 1.0f);
    return color;
}

const QColor& Colors::tooltipLight()
{
    static const QColor color = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f);
    return color;
}

const QColor& Colors::tooltipDark()
{
    static const QColor color = QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1.0f);
    return color;
}

const QColor& Colors::tooltipBorderLight()
{
    // The grey of the light footer text at half opacity, so the edge blends with whatever is under
    // the tooltip.
    static const QColor color = QColor::fromRgbF(0.44f, 0.43f, 0.44f, 0.5f);
    return color;
}

const QColor& Colors::tooltipBorderDark()
{
    static const QColor color = QColor::fromRgbF(0.52f, 0.52f, 0.52f, 0.5f);
    return color;
}

const QColor& Colors::videoTitleLight()
{
    // Node titles repeat the video title values in both appearances, and node counts repeat the
    // video details, so a shared change has to be made in both places.
    static const QColor color = QColor::fromRgbF(0.33f, 0.33f, 0.33f, 1.0f);
    return color;
}

const QColor& Colors::videoTitleDark()
{
    static const QColor color = QColor::fromRgbF(0.84f, 0.84f, 0.84f, 1.0f);
    return color;
}

const QColor& Colors::videoDetailLight()
{
    static const QColor color = QColor::fromRgbF(0.52f, 0.52f, 0.52f, 1.0f);
    return color;
}

const QColor& Colors::videoDetailDark()
{
    static const QColor color = QColor::fromRgbF(0.74f, 0.73f, 0.73f, 1.0f);
    return color;
}

const QColor& Colors::nodeTitleLight()
{
    static const QColor color = QColor::fromRgbF(0.33f, 0.33f, 0.33f, 1.0f);
    return color;
}

const QColor& Colors::nodeTitleDark()
{
    static const QColor color = QColor::fromRgbF(0.84f, 0.84f, 0.84f, 1.0f);
    return color;
}

const QColor& Colors::nodeTitleEmptyLight()
{
    // Empty nodes fade towards the background: 0.74 instead of 0.33 in light, and 0.44 instead of
    // 0.84 in dark.
    static const QColor color = QColor::fromRgbF(0.74f, 0.74f, 0.74f, 1.0f);
    return color;
}

const QColor& Colors::nodeTitleEmptyDark()
{
    static const QColor color = QColor::fromRgbF(0.44f, 0.44f, 0.43f, 1.0f);
    return color;
}

const QColor& Colors::nodeSelectedEmptyLight()
{
    // Darker than the unselected empty title in light, 0.62 against 0.74, yet still dimmer than
    // the 0.94 of a selected title that is not empty.
    static const QColor color = QColor::fromRgbF(0.62f, 0.62f, 0.62f, 1.0f);
    return color;
}

const QColor& Colors::nodeSelectedEmptyDark()
{
    static const QColor color = QColor::fromRgbF(0.56f, 0.56f, 0.56f, 1.0f);
    return color;
}

const QColor& Colors::nodeTitleSelectedLight()
{
    static const QColor color = QColor::fromRgbF(0.94f, 0.94f, 0.94f, 1.0f);
    return color;
}

const QColor& Colors::nodeTitleSelectedDark()
{
    // Same value as in light, since the selection behind it is a dark blue in both appearances.
    static const QColor color = QColor::fromRgbF(0.94f, 0.94f, 0.94f, 1.0f);
    return color;
}

const QColor& Colors::nodeCountLight()
{
    static const QColor color = QColor::fromRgbF(0.52f, 0.52f, 0.52f, 1.0f);
    return color;
}

const QColor& Colors::nodeCountDark()
{
    static const QColor color = QColor::fromRgbF(0.74f, 0.73f, 0.73f, 1.0f);
    return color;
}

const QColor& Colors::nodeCountEmptyLight()
{
    static const QColor color = QColor::fromRgbF(0.74f, 0.74f, 0.74f, 1.0f);
    return color;
}

const QColor& Colors::nodeCountEmptyDark()
{
    static const QColor color = QColor::fromRgbF(0.44f, 0.44f, 0.43f, 1.0f);
    return color;
}

const QColor& Colors::nodeCountSelectedLight()
{
    static const QColor color = QColor::fromRgbF(0.95f, 0.94f, 0.93f, 1.0f);
    return color;
}

const QColor& Colors::nodeCountSelectedDark()
{
    static const QColor color = QColor::fromRgbF(0.74f, 0.73f, 0.73f, 1.0f);
    return color;
}

const QColor& Colors::nodeSelectionLight()
{
    static const QColor color = QColor::fromRgbF(0.0f, 0.16f, 0.5f, 1.0f);
    return color;
}

const QColor& Colors::nodeSelectionDark()
{
    static const QColor color = QColor::fromRgbF(0.0f, 0.11f, 0.43f, 1.0f);
    return color;
}

const QStringList& DummyColors::list()
{
    static const QStringList colors = {
        "#1984c5", "#22a7f0", "#63bff0", "#a7d5ed", "#e2e2e2", "#e1a692", "#de6e56", "#e14b31", "#c23728",
        "#54bebe", "#76c8c8", "#98d1d1", "#badbdb", "#dedad2", "#e4bcad", "#df979e", "#d7658b", "#c80064",
    };
    return colors;
}

QColor DummyColors::next()
{
    // One position for all callers, so two lists drawing colours in turn share a single sequence.
    static qsizetype position = 0;
    // Checked before use: the list has 18 entries, so after the eighteenth call the position is 18
    // and the nineteenth call starts again at 0.
    if (position == list().size())
        position = 0;
    // Black would stand in for an entry that does not parse; all the present ones do.
    const QColor color = colorFromHex(list().at(position), 1.0).value_or(QColor(Qt::black));
    ++position;
    return color;
}

std::optional<QColor> colorFromHex(const QString& hex, qreal alpha)
{
    // Stays empty when neither prefix is there, and the pattern below then rejects it, so a bare
    // "1984c5" gives nothing. The prefix "0x" must be in lower case.
    QString rest;
    if (hex.startsWith(QLatin1String("0x")))
        rest = hex.mid(2);
    else if (hex.startsWith(QLatin1Char('#')))
        rest = hex.mid(1);
    // Needed before the conversion, which would also take a sign: "#-1" is turned away here.
    static const QRegularExpression digits(QStringLiteral("^[a-fA-F0-9]+$"));
    if (!digits.match(rest).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = rest.toLongLong(&ok, 16);
    // Digits alone can still be too many: a value beyond 63 bits overflows and gives nothing.
    if (!ok)
        return std::nullopt;
    // Two digits per channel from the right: "#1984c5" gives red 0x19 = 25, green 0x84 = 132 and
    // blue 0xc5 = 197. Bits above the lowest 24 are ignored.
    const int red = int((value >> 16) & 0xff);
    const int green = int((value >> 8) & 0xff);
    const int blue = int(value & 0xff);
    return QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, float(alpha));
}

} // namespace quenlark
