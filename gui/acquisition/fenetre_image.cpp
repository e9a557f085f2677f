/*
 * Gives picture windows their common handling of mouse, keys, magnifier, image files and script
 * export. Relie() must receive the controls before the picture can be used; eventFilter() then
 * turns the picture area's events into calls to the Image... handlers. The magnifier is one shared
 * window whose `hote` tells which picture window it serves, and it sends its mouse and key events
 * back through SourisLoupe() and ToucheLoupe(). Two free functions complete this: one hands
 * measured data to the main program, the other builds a context menu from a toolbar.
 */
#include "acquisition/fenetre_image.h"

#include "acquisition/ChronoBitmap_mesure.h" // EcritScript
#include "io/formdde.h"
#include "platform/dialogue_fichier.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

TfenetreImage::TfenetreImage(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Keys reach the window whichever control has the focus.
    qApp->installEventFilter(this);
}

TfenetreImage::~TfenetreImage()
{
    qApp->removeEventFilter(this);
    // The shared magnifier outlives this window, so it must not keep a pointer to it. One that
    // serves another window is left alone.
    if (LoupeForm && LoupeForm->hote == this) {
        LoupeForm->hide();
        LoupeForm->hote = nullptr;
    }
}

void TfenetreImage::Relie(QWidget* paintBox, QWidget* barre, QSplitter* separateur, QStatusBar* statut, QSpinBox* zoom)
{
    paintBox_ = paintBox;
    barre_ = barre;
    separateur_ = separateur;
    statut_ = statut;
    zoom_ = zoom;
    paintBox_->installEventFilter(this);
    // Qt otherwise reports moves only while a button is held; the pointer must be followed without
    // one.
    paintBox_->setMouseTracking(true);
    paintBox_->setFocusPolicy(Qt::StrongFocus);
    // Extra width is shared three parts to the picture and one to the table.
    separateur_->setStretchFactor(0, 3);
    separateur_->setStretchFactor(1, 1);
    // With paintBox_ as context, the connection ends when that widget is destroyed.
    connect(separateur_, &QSplitter::splitterMoved, paintBox_, [this] { paintBox_->update(); });
    CreeLoupe(parentWidget());
}

QWidget* TfenetreImage::PaintBoxHote()
{
    return paintBox_;
}

void TfenetreImage::SourisLoupe(QEvent::Type type, QPointF position, Qt::MouseButton bouton)
{
    if (type == QEvent::MouseButtonPress)
        ImageMouseDown(position, bouton);
    else if (type == QEvent::MouseButtonRelease)
        ImageMouseUp(position, bouton);
    else
        ImageMouseMove(position, Qt::NoButton);
}

void TfenetreImage::ToucheLoupe(QKeyEvent* evenement)
{
    EditBidonKeyDown(evenement);
}

void TfenetreImage::EditBidonKeyDown(QKeyEvent* evenement)
{
    QPointF d;
    // ActionTouche() classifies the key and gives the displacement in `d`. A key of no use here
    // returns without being accepted, which lets eventFilter() pass it on to the focused control;
    // `avalee` accepts the key but does nothing else.
    switch (ActionTouche(evenement, d)) {
    case TactionTouche::aucune:
        return;
    case TactionTouche::valide:
        ValideTouche();
        break;
    case TactionTouche::avalee:
        break;
    case TactionTouche::deplace:
        // The virtual pointer moves; the screen pointer stays where the user put it.
        ImageMouseMove(pointeur + d, Qt::NoButton);
        break;
    }
    evenement->accept();
}

void TfenetreImage::AfficheLoupe(QPointF position)
{
    TLoupeForm* loupe = CreeLoupe(parentWidget());
    const int k = zoom_->value();
    // The side of the view is capped by the widest size the magnifier window accepts.
    const int cote = std::min(CoteLoupe(paintBox_->height(), k), loupe->maximumWidth());
    const QPoint p = position.toPoint();
    // Filled by VueLoupe() through the pointer, then passed to the magnifier with the view.
    QRect couverte;
    const QImage vue =
        VueLoupe(Abitmap, pasZoom, QSize(LargeurAff, HauteurAff), p.x(), p.y(), k, cote, &couverte);
    loupe->Montre(this, vue, paintBox_->mapToGlobal(p), couverte);
}

void TfenetreImage::CacheLoupe()
{
    // A window that does not host the magnifier must not hide it from the one that does.
    if (LoupeForm && LoupeForm->hote == this)
        LoupeForm->Cache();
}

void TfenetreImage::Status(const QString& texte)
{
    // One leading bar is dropped: "|Ready" shows as "Ready". A bar further on is kept.
    statut_->showMessage(texte.startsWith(u'|') ? texte.mid(1) : texte);
}

QString TfenetreImage::ChoisitImage(const QString& filtre)
{
    // The folder last used in this window comes first; the shared one serves until a picture has
    // been chosen here.
    const QString dossier = dossierImages_.isEmpty() ? repertoireImages : dossierImages_;
    const QString nom = plateforme::FichierAOuvrir(this, QString(), dossier, filtre);
    // Cancelling gives an empty name and leaves the remembered folder unchanged.
    if (!nom.isEmpty())
        dossierImages_ = QFileInfo(nom).absolutePath();
    return nom;
}

QImage TfenetreImage::LitImage(const QString& nom, int aide)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QImageReader lecteur(nom);
    // A camera notes in its EXIF data how it was held: the picture is shown upright.
    lecteur.setAutoTransform(true);
    const QImage image = lecteur.read();
    // The wait cursor is removed before a possible error box, which the user has to answer with a
    // normal pointer.
    QApplication::restoreOverrideCursor();
    if (image.isNull())
        AfficheErreur(QStringLiteral("%1: %2. Choose another image.")
                          .arg(QFileInfo(nom).fileName(), lecteur.errorString()),
                      aide);
    // A failed read returns a null image after its message, so callers must test isNull().
    return image;
}

bool TfenetreImage::ExporteScript(const QStringList& lignes, int aide)
{
    QString nom = plateforme::FichierAEcrire(this, QStringLiteral("Export Python"), QString(),
                                               QStringLiteral("Python (*.py)"));
    if (nom.isEmpty())
        return false;
    // The extension is added when the name has none: "curve" becomes "curve.py", while "curve.txt"
    // is kept as typed.
    if (QFileInfo(nom).suffix().isEmpty())
        nom += QStringLiteral(".py");
    return EcritScriptImage(nom, lignes, aide);
}

bool TfenetreImage::EcritScriptImage(const QString& nom, const QStringList& lignes, int aide)
{
    // EcritScript() reports by its text: an empty string means success, anything else is the
    // message shown.
    const QString erreur = EcritScript(nom, lignes);
    if (erreur.isEmpty())
        return true;
    AfficheErreur(erreur, aide);
    return false;
}

void TfenetreImage::NoteDossierImages() const
{
    // Makes this window's folder the starting point for windows that have not chosen one yet. If
    // no picture was chosen here, the shared folder stays as it is.
    if (!dossierImages_.isEmpty())
        repertoireImages = dossierImages_;
}

void TfenetreImage::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The table keeps at most a third of the width.
    const QList<int> tailles = separateur_ ? separateur_->sizes() : QList<int>();
    // At a width of 900 a table of 400 exceeds 300, so the sizes become 600 and 300; a table of
    // 250 is left alone. Before Relie() there is no splitter, the list is empty and nothing
    // happens.
    if (tailles.size() == 2 && width() / 3 < tailles[1])
        separateur_->setSizes({width() - width() / 3, width() / 3});
}

bool TfenetreImage::eventFilter(QObject* objet, QEvent* evenement)
{
    // A box that holds the program (the scale dialog, a message) takes the mouse from the
    // picture: the lens would stay frozen over the box.
    if (objet == this && evenement->type() == QEvent::WindowBlocked)
        CacheLoupe();
    if (objet == paintBox_) {
        switch (evenement->type()) {
        case QEvent::Paint:
            ImagePaint();
            // Returning true keeps the event from the widget, so its own painting does not follow
            // ImagePaint().
            return true;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(evenement);
            ImageMouseDown(e->position(), e->button());
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(evenement);
            // A move has no button of its own, so the held ones are passed through buttons();
            // press and release pass the single button that changed.
            ImageMouseMove(e->position(), e->buttons());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(evenement);
            ImageMouseUp(e->position(), e->button());
            return true;
        }
        case QEvent::ContextMenu:
            // The menu is owned by a temporary that lasts until exec() returns, so it exists while
            // it is open. The event is consumed even when no menu is allowed.
            if (MenuPermis())
                MenuLocalImage(barre_)->exec(static_cast<QContextMenuEvent*>(evenement)->globalPos());
            return true;
        default:
            break;
        }
    }
    // The filter sits on the whole application, so keys meant for other windows are sorted out
    // here by their top-level widget.
    if (evenement->type() == QEvent::KeyPress && objet->isWidgetType() &&
        static_cast<QWidget*>(objet)->window() == this) {
        auto* e = static_cast<QKeyEvent*>(evenement);
        // Key events arrive already accepted. Clearing the mark first lets the test below tell
        // whether EditBidonKeyDown() used the key; if not, it continues to the focused control.
        e->ignore();
        EditBidonKeyDown(e);
        if (e->isAccepted())
            return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

void TransfereImage(const QStringList& texte, bool avecPage, TmodeAcquisition mode)
{
    // The lines must be in FormDDE before either branch, since AjouteDonnees() and
    // ImporteDonnees() are called without arguments.
    FormDDE->donnees = texte;
    if (avecPage) {
        // The page may become a new document instead ("Add as a new file"), whose end of open
        // left the menus as the hand-over's text has it.
        FormDDE->AjouteDonnees();
    } else {
        if (FTavinexoMain) {
            FTavinexoMain->GrandeursOpen();
            FTavinexoMain->GrapheOpen();
        }
        // The acquisition setting is recorded in the main window when the import succeeds; a
        // failed one leaves it unchanged.
        if (FormDDE->ImporteDonnees() && FTavinexoMain)
            FTavinexoMain->ModifConfigAcq = sauveConfigAcquisition;
    }
    // Set before the menus are refreshed, so that UpdateMenuItems() runs with the new mode in
    // place.
    modeAcquisition = mode;
    if (FTavinexoMain)
        FTavinexoMain->UpdateMenuItems();
}

std::unique_ptr<QMenu> MenuLocalImage(QWidget* barre)
{
    // The menu has no parent: the caller owns it through the returned pointer. It copies the
    // buttons' state at this moment, so it should be built anew for each opening.
    auto menu = std::make_unique<QMenu>();
    // Direct children alone are listed, so buttons nested inside another control do not become
    // commands.
    for (QToolButton* bouton : barre->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        // The magnifier's button only labels its spin box.
        if (bouton->isHidden() || bouton->text().isEmpty() || bouton->objectName() == QLatin1String("LoupeBtn"))
            continue;
        QAction* commande = menu->addAction(bouton->text());
        commande->setEnabled(bouton->isEnabled());
        commande->setCheckable(bouton->isCheckable());
        commande->setChecked(bouton->isChecked());
        // The command clicks the button itself, so the action and any toggling follow the same
        // path as on the toolbar. With the button as context, the connection ends if the button is
        // destroyed.
        QObject::connect(commande, &QAction::triggered, bouton, [bouton] { bouton->click(); });
    }
    return menu;
}
