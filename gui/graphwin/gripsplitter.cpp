/*
 * Implements a bar that sits beside one sibling control, resizes it by dragging and folds it to
 * zero through a grip in its middle. The control's side comes from a dynamic property, read afresh
 * at each use. Setters, event filter and the bar's own move and resize events all lead to
 * MajDisposition, which places the bar and corrects the control's size. Since those corrections
 * raise the same events again, FUpdatingState blocks re-entry. Mouse handlers only keep hover and
 * press flags, then act through Glisse or setSnapped; painting reads the resulting state.
 */
#include "graphwin/gripsplitter.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>

namespace {

constexpr const char* proprieteAlignement = "alignement";
// The position of a name is cast to and from Talignement, so the order here must follow the
// enumeration's values.
constexpr std::array<const char*, 6> nomsAlignement{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};

// The control is placed by a box layout of its parent, which then owns its geometry.
bool DansDisposition(const QWidget* w)
{
    // QLayout::indexOf does not search child layouts, so a control placed in a nested layout
    // counts as outside and is resized directly.
    const QWidget* parent = w->parentWidget();
    return parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(w) >= 0;
}

// Width or height of a control as it is asked to be: a size fixed for a layout counts at once,
// before the layout has applied it.
int Etendue(const QWidget* w, bool largeur)
{
    // Equal minimum and maximum mean the size is fixed on that axis. After setFixedWidth(120), 120
    // is returned even if width() still says 200.
    if (DansDisposition(w)) {
        if (largeur && w->minimumWidth() == w->maximumWidth())
            return w->maximumWidth();
        if (!largeur && w->minimumHeight() == w->maximumHeight())
            return w->maximumHeight();
    }
    return largeur ? w->width() : w->height();
}

void FixeEtendue(QWidget* w, bool largeur, int taille)
{
    taille = std::max(taille, 0);
    // A layout would override a plain resize at its next pass, so the size is imposed through the
    // constraints. Etendue reads it back the same way.
    if (DansDisposition(w)) {
        if (largeur)
            w->setFixedWidth(taille);
        else
            w->setFixedHeight(taille);
    } else if (largeur) {
        w->resize(taille, w->height());
    } else {
        w->resize(w->width(), taille);
    }
}

// Clears the re-entry guard however the update ends.
class Garde {
public:
    // The destructor clears the flag instead of restoring its former value, so guards on one flag
    // must not be nested; MajDisposition tests the flag before creating its own. A copy would
    // clear it too early, hence the deleted copy operations.
    explicit Garde(bool& drapeau) : drapeau_(drapeau) { drapeau_ = true; }
    ~Garde() { drapeau_ = false; }
    Garde(const Garde&) = delete;
    Garde& operator=(const Garde&) = delete;

private:
    bool& drapeau_;
};

} // namespace

// Returns alNone for a null control, an unset property or a name outside the table.
Talignement AlignementDe(const QWidget* controle)
{
    if (controle == nullptr)
        return alNone;
    const QString nom = controle->property(proprieteAlignement).toString();
    for (std::size_t i = 0; i < nomsAlignement.size(); ++i) {
        if (nom == QLatin1String(nomsAlignement[i]))
            return static_cast<Talignement>(i);
    }
    return alNone;
}

// Only stores the name. A splitter's event filter reacts to Resize and Move, so the new alignment
// takes effect at its next layout update. The value indexes the table and must stay within it.
void FixeAlignement(QWidget* controle, Talignement alignement)
{
    if (controle != nullptr)
        controle->setProperty(proprieteAlignement, QString::fromLatin1(nomsAlignement[alignement]));
}

TGripSplitter::TGripSplitter(QWidget* parent) : QWidget(parent)
{
    // Held to the end of the constructor: the setters below store their values, but their calls to
    // MajDisposition return at once.
    Garde garde(FUpdatingState);
    // Hover on the bar and grip has to be followed with no button pressed.
    setMouseTracking(true);
    FColor = palette().color(QPalette::Window);
    setSize(16);
    setSizingCursor(crHSplit);
    setMinSplitSize(50);
    FUseThemes = true;
    // A folded control is out of sight: the keys typed must not go to a field nobody sees.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
        if (FSnapped && FAssociate && maintenant != nullptr && FAssociate->isAncestorOf(maintenant))
            RendFocus();
    });
}

TGripSplitter::~TGripSplitter()
{
    setAssociate(nullptr);
}

// ---- Properties

void TGripSplitter::setCaption(const QString& valeur)
{
    Fcaption = valeur;
    update();
}

// Moves the event filter from the old control to the new one, then updates the layout. With null,
// MajDisposition sees no attachment and resets the fold and mouse states.
void TGripSplitter::setAssociate(QWidget* valeur)
{
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    FAssociate = valeur;
    if (valeur != nullptr) {
        // The control may go first: the bar then stands alone.
        connect(valeur, &QObject::destroyed, this, [this, valeur] {
            // The connection to a replaced control remains, so its later destruction must not
            // detach the current one.
            if (FAssociate == nullptr || FAssociate == valeur)
                setAssociate(nullptr);
        });
        valeur->installEventFilter(this);
    }
    MajDisposition();
}

void TGripSplitter::setSize(int valeur)
{
    valeur = std::max(valeur, 1);
    if (valeur == FSize)
        return;
    FSize = valeur;
    MajDisposition();
}

void TGripSplitter::setMinSplitSize(int valeur)
{
    valeur = std::max(valeur, 0);
    if (valeur == FMinSplitSize)
        return;
    FMinSplitSize = valeur;
    // A maximum of 0 means no limit. Otherwise the bound set last wins and drags the other along:
    // with a maximum of 60, a minimum of 80 raises the maximum to 80; setMaxSplitSize does the
    // reverse.
    if (FMaxSplitSize != 0 && FMaxSplitSize < FMinSplitSize)
        FMaxSplitSize = FMinSplitSize;
    MajDisposition();
}

void TGripSplitter::setMaxSplitSize(int valeur)
{
    valeur = std::max(valeur, 0);
    if (valeur == FMaxSplitSize)
        return;
    FMaxSplitSize = valeur;
    if (FMaxSplitSize != 0 && FMaxSplitSize < FMinSplitSize)
        FMinSplitSize = FMaxSplitSize;
    MajDisposition();
}

// Folds or reopens the control. Without an attached control only the flag is stored, and the next
// layout update clears it.
void TGripSplitter::setSnapped(bool valeur)
{
    if (!Attache() || valeur == FSnapped) {
        FSnapped = valeur;
        return;
    }
    // The flag goes first: the control's resize brings the layout update back at once.
    FSnapped = valeur;
    if (valeur) {
        // If the bar had squeezed the control to make way, the wanted size is remembered, not the
        // squeezed one: a control wanting 300 but reduced to 180 reopens from 300.
        FLastSplitterSize = FCedee >= 0 ? FVoulue : TailleAssociee();
        FCedee = -1;
        FixeTailleAssociee(0);
        // Focus already inside the control when it folds is moved here; the focusChanged
        // connection deals with focus that arrives later.
        if (const QWidget* focus = QApplication::focusWidget();
            focus != nullptr && FAssociate->isAncestorOf(focus))
            RendFocus();
    } else {
        // Reopens at no less than the minimum; MajDisposition then applies the maximum and the
        // available place.
        FixeTailleAssociee(std::max(FLastSplitterSize, FMinSplitSize));
        MajDisposition();
    }
    update();
}

// Sets the room the control may take, and the floor below which lack of room does not squeeze it.
// A negative place means no limit.
void TGripSplitter::setPlace(int place, int plancher)
{
    if (place == FPlace && plancher == FPlancher)
        return;
    FPlace = place;
    FPlancher = std::max(plancher, 0);
    MajDisposition();
}

void TGripSplitter::RendFocus()
{
    // The nearest holder that takes the focus: in a window, the window itself.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->focusPolicy() != Qt::NoFocus || w->isWindow()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TGripSplitter::setTransparent(bool valeur)
{
    FTransparent = valeur;
    update();
}

void TGripSplitter::setSizingCursor(int valeur)
{
    FSizingCursor = valeur;
    MajPointeur();
}

void TGripSplitter::setUseThemes(bool valeur)
{
    FUseThemes = valeur;
    update();
}

void TGripSplitter::setBeveled(bool valeur)
{
    if (valeur == FBeveled)
        return;
    FBeveled = valeur;
    update();
}

void TGripSplitter::setColor(const QColor& valeur)
{
    FColor = valeur;
    update();
}

// Only the four sides attach the bar; alNone and alClient give it no edge to hold.
bool TGripSplitter::Attache() const
{
    if (!FAssociate)
        return false;
    const Talignement a = AlignementDe(FAssociate);
    return a == alTop || a == alBottom || a == alLeft || a == alRight;
}

QRect TGripSplitter::GetGripRect() const
{
    const int W = width();
    const int H = height();
    if (FAlign == alTop || FAlign == alBottom) {
        // Half the grip's length: a sixth of the bar, at least three thicknesses, at most a third
        // of the bar. With W = 600 and FSize = 16 it is 100, so the grip covers 200 to 399; with W
        // = 120 it is capped at 40.
        const int demi = std::min(std::max(W / 6, 3 * FSize), W / 3);
        return QRect(QPoint(W / 2 - demi, 0), QPoint(W / 2 + demi - 1, H - 1));
    }
    if (FAlign == alLeft || FAlign == alRight) {
        const int demi = std::min(std::max(H / 6, 3 * FSize), H / 3);
        return QRect(QPoint(0, H / 2 - demi), QPoint(W - 1, H / 2 + demi - 1));
    }
    return {};
}

// ---- Layout

int TGripSplitter::TailleAssociee() const
{
    return Etendue(FAssociate, Vertical());
}

void TGripSplitter::FixeTailleAssociee(int taille)
{
    FixeEtendue(FAssociate, Vertical(), taille);
}

// Brings parent, cursor, bar geometry and control size into agreement. Changes made here send
// events that lead back to this method, and the guard makes those inner calls return.
void TGripSplitter::MajDisposition()
{
    if (FUpdatingState)
        return;
    Garde garde(FUpdatingState);
    if (!Attache()) {
        FAlign = alNone;
        FSnapped = false;
        FMouseOnSplitter = false;
        FMouseSplitterDown = false;
        FMouseOnSplitterButton = false;
        FMouseSplitterButtonDown = false;
        update();
        return;
    }
    QWidget* A = FAssociate;
    if (A->parentWidget() != parentWidget()) {
        // setParent hides a widget, so the bar is shown again unless it had been hidden before.
        const bool cache = isHidden();
        setParent(A->parentWidget());
        if (!cache)
            show();
    }
    const Talignement a = AlignementDe(A);
    if (a != FAlign) {
        setSizingCursor(a == alTop || a == alBottom ? crVSplit : crHSplit);
        FAlign = a;
    }
    const bool vertical = Vertical();
    // Fixes the thickness only; inside a layout the length is left to the layout.
    FixeEtendue(this, vertical, FSize);
    if (!DansDisposition(this)) {
        // Outside a layout the bar is placed against the control and spans its side.
        const QRect r = A->geometry();
        switch (a) {
        case alTop:
            setGeometry(r.left(), r.top() + r.height(), r.width(), FSize);
            break;
        case alBottom:
            setGeometry(r.left(), r.top() - FSize - 1, r.width(), FSize);
            break;
        case alLeft:
            setGeometry(r.left() + r.width(), r.top(), FSize, r.height());
            break;
        default:
            setGeometry(r.left() - FSize - 1, r.top(), FSize, r.height());
            break;
        }
    }
    const int taille = TailleAssociee();
    if (!FSnapped) {
        // A size the bar did not give to make way is the one the user or the window asks for.
        if (taille != FCedee)
            FVoulue = taille;
        int voulue = std::max(FVoulue, FMinSplitSize);
        if (FMaxSplitSize != 0)
            voulue = std::min(voulue, FMaxSplitSize);
        int cible = voulue;
        // Place is applied after the minimum and maximum, so it can push the control below
        // FMinSplitSize, down to FPlancher.
        if (FPlace >= 0 && FPlace < voulue)
            cible = std::max(FPlace, std::min(FPlancher, voulue));
        FCedee = cible != voulue ? cible : -1;
        if (cible != taille)
            FixeTailleAssociee(cible);
    } else if (taille != 0) {
        // A folded control that is given a size from elsewhere is brought back to zero.
        FixeTailleAssociee(0);
    }
    update();
}

void TGripSplitter::PositionChangee()
{
    // A thickness imposed from outside becomes the new FSize. During an update the size comes from
    // MajDisposition itself and is not read back.
    if (Attache() && !FUpdatingState) {
        const int taille = Vertical() ? width() : height();
        if (taille > 0)
            FSize = taille;
    }
    MajDisposition();
}

bool TGripSplitter::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == FAssociate && (evenement->type() == QEvent::Resize || evenement->type() == QEvent::Move))
        MajDisposition();
    return QWidget::eventFilter(objet, evenement);
}

void TGripSplitter::moveEvent(QMoveEvent* evenement)
{
    QWidget::moveEvent(evenement);
    PositionChangee();
}

void TGripSplitter::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    PositionChangee();
}

// ---- Mouse

void TGripSplitter::MajSurvol(QPoint position)
{
    if (!Attache())
        return;
    const bool bouton = GetGripRect().contains(position);
    const bool barre = rect().contains(position);
    // Repaints only when a flag changes, since this runs at every mouse move.
    if (bouton != FMouseOnSplitterButton || barre != FMouseOnSplitter) {
        FMouseOnSplitterButton = bouton;
        FMouseOnSplitter = barre;
        update();
    }
    MajPointeur();
}

void TGripSplitter::MajPointeur()
{
    // The resize cursor appears on the bar outside the grip; on the grip, which acts as a button,
    // the inherited cursor returns.
    if (FMouseOnSplitter && !FMouseOnSplitterButton)
        setCursor(FSizingCursor == crVSplit ? Qt::SplitVCursor : Qt::SplitHCursor);
    else
        unsetCursor();
}

void TGripSplitter::mousePressEvent(QMouseEvent* evenement)
{
    QWidget::mousePressEvent(evenement);
    if (evenement->button() != Qt::LeftButton)
        return;
    // Refreshes the hover flags at the press point, since they decide between a click on the grip
    // and a drag.
    MajSurvol(evenement->position().toPoint());
    if (FMouseOnSplitterButton) {
        FMouseSplitterButtonDown = true;
        update();
    } else if (FMouseOnSplitter) {
        FMouseSplitterDown = true;
        update();
    }
}

void TGripSplitter::mouseMoveEvent(QMouseEvent* evenement)
{
    QWidget::mouseMoveEvent(evenement);
    // The bar moves during a drag, so the pointer is converted to the parent's coordinates, which
    // stay put. Hover flags are left frozen meanwhile.
    if (FMouseSplitterDown && Attache())
        Glisse(mapToParent(evenement->position().toPoint()));
    else
        MajSurvol(evenement->position().toPoint());
}

void TGripSplitter::Glisse(QPoint p)
{
    // The pointer stays inside the parent while the bar is dragged.
    if (const QWidget* parent = parentWidget()) {
        // The inner max keeps the upper bound from going below 0 in an empty parent, as std::clamp
        // requires ordered bounds.
        p.setX(std::clamp(p.x(), 0, std::max(parent->width() - 1, 0)));
        p.setY(std::clamp(p.y(), 0, std::max(parent->height() - 1, 0)));
    }
    const QRect A = FAssociate->geometry();
    // Half the minimum size is the folding threshold. With a minimum of 50, a bar of 16 and a left
    // control at 0, a pointer at 20 folds it, 40 gives the minimum of 50, and 208 gives 208 - 8 =
    // 200.
    const int h = FMinSplitSize / 2;
    const int demiBarre = FSize / 2;
    const auto limite = [this](int taille) { return FMaxSplitSize != 0 ? std::min(taille, FMaxSplitSize) : taille; };
    // The edge of the control that the bar holds, and the pointer along the drag.
    int debut = 0;
    int etendue = 0;
    int position = 0;
    bool versLaFin = true; // the control grows toward the pointer (top and left alignments)
    switch (FAlign) {
    case alTop:
        debut = A.top(), position = p.y();
        break;
    case alBottom:
        debut = A.top(), etendue = TailleAssociee(), position = p.y(), versLaFin = false;
        break;
    case alLeft:
        debut = A.left(), position = p.x();
        break;
    default:
        debut = A.left(), etendue = TailleAssociee(), position = p.x(), versLaFin = false;
        break;
    }
    if (versLaFin) {
        if (position < debut + h) {
            setSnapped(true);
        } else {
            // Reopening comes first: while FSnapped is set, MajDisposition would force the new
            // size back to zero.
            setSnapped(false);
            FixeTailleAssociee(limite(position >= debut + FMinSplitSize + demiBarre ? position - demiBarre - debut
                                                                                   : FMinSplitSize));
        }
    } else {
        // The far edge is the fixed one here, and sizes are measured back from it: with fin = 800
        // and a bar of 16, a pointer at 592 gives 800 - 592 - 8 = 200.
        const int fin = debut + etendue;
        if (position > fin - h) {
            setSnapped(true);
        } else {
            setSnapped(false);
            FixeTailleAssociee(
                limite(fin - FMinSplitSize - demiBarre >= position ? fin - position - demiBarre : FMinSplitSize));
        }
    }
    if (OnResize)
        OnResize(this);
}

void TGripSplitter::mouseReleaseEvent(QMouseEvent* evenement)
{
    QWidget::mouseReleaseEvent(evenement);
    // Moves keep updating the hover flag while the grip is pressed, so sliding off it before
    // release cancels the click.
    if (FMouseOnSplitterButton && FMouseSplitterButtonDown) {
        // Runs before the toggle, so the handler still sees the state preceding it; in Glisse it
        // runs after the change.
        if (OnResize)
            OnResize(this);
        setSnapped(!FSnapped);
    }
    FMouseSplitterDown = false;
    FMouseSplitterButtonDown = false;
    update();
}

void TGripSplitter::leaveEvent(QEvent* evenement)
{
    QWidget::leaveEvent(evenement);
    FMouseOnSplitter = false;
    FMouseOnSplitterButton = false;
    MajPointeur();
    update();
}

// ---- Painting

void TGripSplitter::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    const bool vertical = Vertical();
    if (!FTransparent) {
        const QRect fond = vertical ? rect().adjusted(1, 0, -1, 0) : rect().adjusted(0, 1, 0, -1);
        peintre.fillRect(fond, FColor);
    }
    if (!Attache())
        return;
    const QRect grip = GetGripRect();
    QStyleOption option;
    option.initFrom(this);
    option.rect = grip;
    // Hover and focus reported by Qt are dropped; the look follows the bar's own flags instead.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (!isEnabled())
        option.state &= ~QStyle::State_Enabled;
    if (FMouseOnSplitter) {
        // Flat while the pointer is away; raised under it, pushed while the button is down.
        option.state |= FMouseSplitterButtonDown ? QStyle::State_Sunken : QStyle::State_Raised;
        if (FMouseOnSplitterButton)
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &peintre, this);
    }
    // The arrow points toward the fold while the control is open, away from it once folded.
    QStyle::PrimitiveElement fleche = QStyle::PE_IndicatorArrowLeft;
    switch (FAlign) {
    case alTop:
        fleche = FSnapped ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp;
        break;
    case alBottom:
        fleche = FSnapped ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
        break;
    case alLeft:
        fleche = FSnapped ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft;
        break;
    default:
        fleche = FSnapped ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight;
        break;
    }
    // The arrow at both ends of the grip, clear of the caption in its middle.
    QStyleOption optionFleche = option;
    // Each arrow gets a square as wide as the grip's short side. QRect corners are inclusive,
    // hence the cote - 1 that ends the second square exactly on the last corner.
    const int cote = std::min(grip.width(), grip.height());
    for (const QPoint& coin : {grip.topLeft(), grip.bottomRight() - QPoint(cote - 1, cote - 1)}) {
        optionFleche.rect = QRect(coin, QSize(cote, cote));
        style()->drawPrimitive(fleche, &optionFleche, &peintre, this);
    }

    if (Fcaption.isEmpty())
        return;
    peintre.setPen(Qt::black);
    QFont fonte = font();
    fonte.setBold(false);
    fonte.setItalic(false);
    if (vertical) {
        // A line of text as high as the bar is wide.
        fonte.setPixelSize(std::max(width(), 1));
        // A line is usually taller than its pixel size, so the size is scaled down: for a width of
        // 16 and a measured height of 19, 16 * 16 / 19 gives 13.
        fonte.setPixelSize(std::max(width() * width() / std::max(QFontMetrics(fonte).height(), 1), 1));
        peintre.setFont(fonte);
        QString texte = Fcaption;
        const QFontMetrics mesure(fonte);
        // Cuts characters from the end until the caption fits the grip's length.
        while (!texte.isEmpty() && mesure.horizontalAdvance(texte) > grip.height())
            texte.chop(1);
        texte = u' ' + texte + u' ';
        const int largeur = mesure.horizontalAdvance(texte);
        // The text reads upward, centred along the bar.
        peintre.translate((width() - mesure.height()) / 2, (height() + largeur) / 2);
        peintre.rotate(-90);
        peintre.drawText(QRect(0, 0, largeur, mesure.height()), Qt::AlignLeft | Qt::AlignTop, texte);
    } else {
        fonte.setPixelSize(std::max(height(), 1));
        peintre.setFont(fonte);
        const QFontMetrics mesure(fonte);
        const int largeur = mesure.horizontalAdvance(Fcaption);
        // Unlike the upright case, the caption is drawn whole, centred on the bar.
        peintre.drawText(QRect((width() - largeur) / 2, 1, largeur, mesure.height()), Qt::AlignLeft | Qt::AlignTop,
                         Fcaption);
    }
}
