#include "platform/messages.h"

#include "platform/dialogue_fichier.h"
#include "platform/ecran.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace plateforme {

namespace {

const QString titre = QStringLiteral("Tavinexo");

// A message box that shows itself in the middle of the screen, or at the point it is given, and
// whose Help button opens a help topic instead of closing the box.
class BoiteMessage : public QMessageBox {
public:
    BoiteMessage(Icon icone, const QString& texte, StandardButtons boutons, int aide)
        : QMessageBox(icone, titre, texte, boutons, QApplication::activeWindow())
    {
        // The box's own handling closes it on any button, Help included: take the buttons over.
        auto* rangee = findChild<QDialogButtonBox*>();
        disconnect(rangee, &QDialogButtonBox::clicked, this, nullptr);
        connect(rangee, &QDialogButtonBox::clicked, this, [this, aide](QAbstractButton* bouton) {
            const StandardButton choix = standardButton(bouton);
            if (choix == Help) {
                AfficheAide(aide);
                return;
            }
            reponse_ = choix;
            done(choix);
        });
    }
    // The button the user pressed; NoButton when the box was closed otherwise.
    StandardButton reponse() const { return reponse_; }
    // The screen point where the box's top-left corner goes, instead of the screen's middle.
    void place(QPoint coin) { coin_ = coin; }

protected:
    bool event(QEvent* evenement) override
    {
        const QRect avant = frameGeometry();
        const bool traite = QMessageBox::event(evenement);
        // A layout request can come after the box is up (a button polished late): the box then
        // takes back the size its text alone asks for.
        if (evenement->type() == QEvent::LayoutRequest && isVisible())
            plateforme::GardeLargeurTitre(*this, avant, coin_.has_value());
        return traite;
    }
    void showEvent(QShowEvent* evenement) override
    {
        QMessageBox::showEvent(evenement);
        // A short message makes a box too narrow for its caption.
        plateforme::ElargitPourTitre(*this);
        const QScreen* ecran = coin_ ? QGuiApplication::screenAt(*coin_) : nullptr;
        if (ecran == nullptr)
            ecran = screen();
        if (ecran == nullptr)
            return;
        const QRect ecranLibre = ecran->availableGeometry();
        QRect cadre = frameGeometry();
        if (!coin_) {
            cadre.moveCenter(ecranLibre.center());
        } else {
            // Kept whole on the screen.
            cadre.moveTopLeft(*coin_);
            cadre.moveLeft(
                std::max(ecranLibre.left(), std::min(cadre.left(), ecranLibre.right() - cadre.width() + 1)));
            cadre.moveTop(
                std::max(ecranLibre.top(), std::min(cadre.top(), ecranLibre.bottom() - cadre.height() + 1)));
        }
        move(cadre.topLeft());
    }

private:
    StandardButton reponse_ = NoButton;
    std::optional<QPoint> coin_;
};

// The default arrow while a box is up, the previous cursor afterwards.
class CurseurNormal {
public:
    explicit CurseurNormal(bool actif) : actif_(actif)
    {
        if (actif_) {
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        }
    }
    ~CurseurNormal()
    {
        if (actif_) {
            QApplication::restoreOverrideCursor();
        }
    }
    CurseurNormal(const CurseurNormal&) = delete;
    CurseurNormal& operator=(const CurseurNormal&) = delete;

private:
    bool actif_;
};

} // namespace

void MessagesFenetres::erreur(const QString& message, int aide)
{
    const CurseurNormal curseur(true);
    BoiteMessage boite(QMessageBox::Critical, message,
                       aide != 0 ? QMessageBox::Ok | QMessageBox::Help : QMessageBox::Ok, aide);
    // Escape and the window's close button dismiss it as OK does.
    boite.setEscapeButton(QMessageBox::Ok);
    boite.exec();
}

bool MessagesFenetres::question(const QString& texte, int aide, bool curseurNormal)
{
    const CurseurNormal curseur(curseurNormal);
    BoiteMessage boite(QMessageBox::Question, texte, QMessageBox::Yes | QMessageBox::No | QMessageBox::Help,
                       aide);
    boite.exec();
    return boite.reponse() == QMessageBox::Yes;
}

bool MessagesFenetres::questionNonParDefaut(const QString& texte, int aide)
{
    BoiteMessage boite(QMessageBox::Question, texte, QMessageBox::Yes | QMessageBox::No | QMessageBox::Help,
                       aide);
    boite.setDefaultButton(QMessageBox::No);
    boite.exec();
    return boite.reponse() == QMessageBox::Yes;
}

bool MessagesFenetres::dialogueEnCours() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void MessagesFenetres::message(const QString& texte)
{
    BoiteMessage boite(QMessageBox::NoIcon, texte, QMessageBox::Ok, 0);
    boite.exec();
}

void MessageEn(const QString& texte, QPoint coin)
{
    if (dynamic_cast<MessagesFenetres*>(InterfaceUtilisateur()) == nullptr) {
        AfficheMessage(texte);
        return;
    }
    BoiteMessage boite(QMessageBox::NoIcon, texte, QMessageBox::Ok, 0);
    boite.place(coin);
    boite.exec();
}

namespace {

// Whether the desktop has a program for that web address. The opener (xdg-open) starts, and so
// "succeeds", even when nothing can show the address: ask its table first.
bool NavigateurPour(const QUrl& adresse)
{
    QProcess requete;
    requete.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("x-scheme-handler/") + adresse.scheme()});
    if (requete.waitForFinished(5000) && requete.exitStatus() == QProcess::NormalExit &&
        !requete.readAllStandardOutput().trimmed().isEmpty())
        return true;
    // With no program in its table, the opener falls back on the user's browser.
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    for (const char* navigateur : {"x-www-browser", "www-browser", "firefox", "chromium"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(navigateur)).isEmpty())
            return true;
    return false;
}

} // namespace

bool MessagesFenetres::ouvreDocument(const QString& chemin)
{
    const QUrl adresse = chemin.contains(QLatin1String("://")) ? QUrl(chemin) : QUrl::fromLocalFile(chemin);
    if (!adresse.isLocalFile() && !NavigateurPour(adresse))
        return false;
    return QDesktopServices::openUrl(adresse);
}

bool MessagesFenetres::choisitRepertoire(QString& dossier)
{
    const QString choix = DossierAChoisir(QApplication::activeWindow(), QString(), dossier);
    if (choix.isEmpty()) {
        return false;
    }
    dossier = choix;
    return true;
}

void InstalleMessages()
{
    static MessagesFenetres messages;
    FixeInterfaceUtilisateur(&messages);
    FixePompeMessages([] { QCoreApplication::processEvents(); });
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        FixeEchelleEcran(qRound(ecran->logicalDotsPerInch()));
    }
}

} // namespace plateforme
