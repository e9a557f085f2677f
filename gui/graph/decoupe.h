#pragma once
// While it lives, what a painter draws stays in a rectangle, within any clip already set (the
// page's margins when printing); the clip it found comes back at its end.
#include <QPainter>
#include <QRect>
#include <QRegion>

class TdecoupeZone {
public:
    TdecoupeZone(QPainter& canvas, const QRect& zone) : canvas_(canvas), avant_(canvas.hasClipping())
    {
        if (avant_) {
            region_ = canvas_.clipRegion();
        }
        canvas_.setClipRect(zone, avant_ ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    ~TdecoupeZone()
    {
        if (avant_) {
            canvas_.setClipRegion(region_);
        } else {
            canvas_.setClipping(false);
        }
    }
    TdecoupeZone(const TdecoupeZone&) = delete;
    TdecoupeZone& operator=(const TdecoupeZone&) = delete;

private:
    QPainter& canvas_;
    bool avant_;
    QRegion region_;
};
