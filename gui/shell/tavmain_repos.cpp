#include "shell/tavmain.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The pause that lets the autosave go: long enough for the next key of a user at work, short
// enough that a crash right after loses little.
constexpr int reposSauvegarde = 3000; // ms
// A user who never pauses still gets the autosave this long after it was asked for.
constexpr int attenteMaxSauvegarde = 30'000; // ms

} // namespace

void TFTavinexoMain::ProgrammeSauvegarde()
{
    if (!minuterieRepos_) {
        minuterieRepos_ = new QTimer(this);
        minuterieRepos_->setSingleShot(true);
        connect(minuterieRepos_, &QTimer::timeout, this, [this] {
            // A box open waits on the user in the middle of a command: the document is taken
            // once the command has ended.
            if (QApplication::activeModalWidget())
                minuterieRepos_->start(reposSauvegarde);
            else
                SauveEtatEnAttente();
        });
    }
    limiteRepos_.setRemainingTime(attenteMaxSauvegarde);
    minuterieRepos_->start(reposSauvegarde);
}

void TFTavinexoMain::RepousseSauvegarde(const QEvent& evenement)
{
    if (!SauvegardeEnAttente() || !minuterieRepos_)
        return;
    switch (evenement.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        break;
    default:
        return;
    }
    const auto reste = static_cast<int>(std::min<qint64>(limiteRepos_.remainingTime(), reposSauvegarde));
    minuterieRepos_->start(std::max(reste, 0));
}
