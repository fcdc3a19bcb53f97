#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace quenlark {

// The application's own colours, each as a light and a dark member. A view picks the member by
// isDark(), which reads the effective appearance afresh on every call.
struct Colors {
    static bool isDark();
    static QColor pick(const QColor& light, const QColor& dark) { return isDark() ? dark : light; }

    static const QColor& loginTitleLight();
    static const QColor& loginTitleDark();
    static const QColor& backgroundLight();
    static const QColor& backgroundDark();
    static const QColor& borderLight();
    static const QColor& borderDark();
    static const QColor& headerLight();
    static const QColor& headerDark();
    static const QColor& footerTextHoverLight();
    static const QColor& footerTextHoverDark();
    static const QColor& footerTextLight();
    static const QColor& footerTextDark();
    static const QColor& tabSelectedLight();
    static const QColor& tabSelectedDark();
    static const QColor& tabLight();
    static const QColor& tabDark();
    static const QColor& tabHoverLight();
    static const QColor& tabHoverDark();
    static const QColor& barLight();
    static const QColor& barDark();
    static const QColor& toolbarButtonHoverLight();
    static const QColor& toolbarButtonHoverDark();
    static const QColor& toolbarButtonLight();
    static const QColor& toolbarButtonDark();
    static const QColor& progressTrackLight();
    static const QColor& progressTrackDark();
    static const QColor& progressBarLight();
    static const QColor& progressBarDark();
    static const QColor& tooltipLight();
    static const QColor& tooltipDark();
    static const QColor& tooltipBorderLight();
    static const QColor& tooltipBorderDark();
    static const QColor& videoTitleLight();
    static const QColor& videoTitleDark();
    static const QColor& videoDetailLight();
    static const QColor& videoDetailDark();
    static const QColor& nodeTitleLight();
    static const QColor& nodeTitleDark();
    static const QColor& nodeTitleEmptyLight();
    static const QColor& nodeTitleEmptyDark();
    static const QColor& nodeSelectedEmptyLight();
    static const QColor& nodeSelectedEmptyDark();
    static const QColor& nodeTitleSelectedLight();
    static const QColor& nodeTitleSelectedDark();
    static const QColor& nodeCountLight();
    static const QColor& nodeCountDark();
    static const QColor& nodeCountEmptyLight();
    static const QColor& nodeCountEmptyDark();
    static const QColor& nodeCountSelectedLight();
    static const QColor& nodeCountSelectedDark();
    // Dark enough for every selected title and count colour above to reach 4.5:1 on it.
    static const QColor& nodeSelectionLight();
    static const QColor& nodeSelectionDark();
};

// Placeholder colours of the welcome pages, taken in turn from a fixed list of 18; the position
// is shared by the whole process and wraps after the last.
struct DummyColors {
    static QColor next();
    static const QStringList& list();
};

// A colour from "#rrggbb" or "0xrrggbb" (only the low 24 bits of the number count; no short
// forms are expanded), with the given alpha. Nothing for a text without one of the two
// prefixes, with an empty or non-hexadecimal rest, or with a value beyond a signed 64-bit
// integer.
std::optional<QColor> colorFromHex(const QString& hex, qreal alpha);

} // namespace quenlark
