/*
 * Draws the mouse cursors in code, keeps them in a table indexed by number, and hands out copies.
 * EnregistreCurseurs fills the table and needs the application object, since pixmaps do; until
 * then lookups give the arrow. The numbering of the enum is shared by the table, the names and the
 * switch that draws, so the three must change together.
 */
#include "platform/curseurs.h"

#include <QPainter>
#include <QPixmap>
#include <array>
#include <functional>
#include <optional>

namespace plateforme {

namespace {

// Kept until the process ends, without a destructor: the cursors hold pixmaps, which may not be
// freed once the application object is gone.
auto& table = *new std::array<std::optional<QCursor>, nbreCurseurs + 1>;

// Indexed by cursor number, slot 0 being unused. The order must follow the enum: the compiler does
// not notice two swapped names.
const char* const noms[nbreCurseurs + 1] = {"",      "LETTRE",    "GOMME",   "PENCIL",    "ZOOM",
                                            "CIBLE", "CIBLEMOVE", "ORIGINE", "RECTANGLE", "ORIGINETEMPS"};

// A 32×32 cursor drawn in black with a white rim, so that it shows on any background.
QCursor Dessine(int numero)
{
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The hot spot, by default the point where the lines of the cross meet; shapes that point with
    // another spot change it.
    int xChaud = 15;
    int yChaud = 15;
    // The whole figure is drawn in white 3 pixels wide, then again in black 1 pixel wide, which
    // leaves one white pixel on each side. Doing it line by line would let the white of one line
    // cover the black of an earlier one.
    auto trace = [&p](const std::function<void()>& figure) {
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        figure();
        p.setPen(QPen(Qt::black, 1));
        figure();
    };
    auto croix = [&p] {
        p.drawLine(15, 2, 15, 28);
        p.drawLine(2, 15, 28, 15);
    };
    switch (numero) {
    case crLettre:
        trace([&p] {
            p.drawLine(8, 26, 15, 4);
            p.drawLine(15, 4, 22, 26);
            p.drawLine(11, 18, 19, 18);
        });
        break;
    case crGomme:
        trace([&p] { p.drawRect(4, 10, 20, 10); });
        // Fills x 5 to 11 and y 11 to 19, just inside the left end of the outline, without
        // touching it.
        p.fillRect(5, 11, 7, 9, Qt::black);
        xChaud = 4;
        yChaud = 20;
        break;
    case crPencil:
        trace([&p] {
            p.drawLine(2, 29, 24, 7);
            p.drawLine(6, 29, 28, 7);
            p.drawLine(2, 29, 6, 29);
        });
        xChaud = 2;
        yChaud = 29;
        break;
    case crZoom:
        trace([&p] {
            p.drawEllipse(3, 3, 16, 16);
            p.drawLine(17, 17, 28, 28);
            p.drawLine(7, 11, 15, 11);
            p.drawLine(11, 7, 11, 15);
        });
        // The centre of the circle, whose box runs from 3 to 19, and the middle of the plus sign.
        xChaud = 11;
        yChaud = 11;
        break;
    case crCible:
        trace([&] {
            croix();
            p.drawEllipse(9, 9, 12, 12);
        });
        break;
    case crCibleMove:
        trace([&] {
            croix();
            p.drawLine(15, 2, 11, 6);
            p.drawLine(15, 2, 19, 6);
            p.drawLine(15, 28, 11, 24);
            p.drawLine(15, 28, 19, 24);
            p.drawLine(2, 15, 6, 11);
            p.drawLine(2, 15, 6, 19);
            p.drawLine(28, 15, 24, 11);
            p.drawLine(28, 15, 24, 19);
        });
        break;
    case crOrigine:
        trace([&p] {
            p.drawLine(4, 4, 4, 28);
            p.drawLine(4, 28, 28, 28);
        });
        // The corner where the two axes meet.
        xChaud = 4;
        yChaud = 28;
        break;
    case crRectangle:
        trace([&] {
            croix();
            p.drawRect(18, 18, 10, 10);
        });
        break;
    case crOrigineTemps:
        trace([&p] {
            p.drawLine(4, 4, 4, 28);
            p.drawLine(4, 28, 28, 28);
            p.drawLine(14, 8, 24, 8);
            p.drawLine(19, 8, 19, 20);
        });
        xChaud = 4;
        yChaud = 28;
        break;
    default:
        return QCursor(Qt::ArrowCursor);
    }
    // Painting has to be over before the pixmap is copied into the cursor. The default case can
    // return earlier because the painter, declared after the image, is destroyed before it.
    p.end();
    return QCursor(image, xChaud, yChaud);
}

} // namespace

void EnregistreCurseurs()
{
    for (int i = 1; i <= nbreCurseurs; ++i)
        table[i] = Dessine(i);
}

QCursor CurseurEcran(int numero)
{
    // The range is tested first, as it guards the access to the table; an empty slot means the
    // cursors were not drawn yet.
    if (numero >= 1 && numero <= nbreCurseurs && table[numero])
        return *table[numero];
    return QCursor(Qt::ArrowCursor);
}

QString NomCurseur(int numero)
{
    // Reads the names alone, so it answers even before EnregistreCurseurs.
    return numero >= 1 && numero <= nbreCurseurs ? QString::fromLatin1(noms[numero]) : QString();
}

} // namespace plateforme
