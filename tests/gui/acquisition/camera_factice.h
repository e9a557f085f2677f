#pragma once
// A camera for the tests of the camera windows: cameras and formats set by the test, frames drawn
// with QPainter while it runs, recordings that copy a video made beforehand, and a count of every
// change sent to it. Installed as the program's camera for the life of a CameraEssai.
#include "acquisition/captureCamera_reglages.h"
#include "acquisition/panneauCamera.h"
#include "platform/camera.h"

#include "controles_son.h"

#include <QComboBox>
#include <QPushButton>

#include <QFile>
#include <QPainter>
#include <QTimer>

#include <array>
#include <vector>

class CameraFactice : public plateforme::Camera {
public:
    struct Reglage {
        bool supporte = false;
        int valeur = 0;
        bool automatique = false;
        plateforme::PlageCamera plage;
    };
    struct Appareil {
        QString nom;
        QList<plateforme::FormatCamera> formats;
        std::array<Reglage, nbreReglagesCamera> reglages{};
    };
    struct Envoi {
        int reglage;
        int valeur;
        bool automatique; // an automatic mode sent, rather than a value
    };

    std::vector<Appareil> appareils;
    std::vector<Envoi> envois;
    bool echecActivation = false;
    // Runs without sending any frame.
    bool muette = false;
    // What a recording leaves when it stops; recordings counts them.
    QString videoEnregistree;
    int enregistrements = 0;
    int images = 0;

    CameraFactice()
    {
        QObject::connect(&minuterie_, &QTimer::timeout, this, [this] { Dessine(); });
        minuterie_.setInterval(40);
    }

    QStringList Devices() override
    {
        QStringList noms;
        for (const Appareil& a : appareils)
            noms << a.nom;
        return noms;
    }
    QList<plateforme::FormatCamera> SupportedFormats() override
    {
        return Appareil_() ? Appareil_()->formats : QList<plateforme::FormatCamera>{};
    }
    void Run() override
    {
        etat_ = plateforme::EtatCamera::csRunning;
        enregistre_ = !OutputFileName.isEmpty();
        Dessine();
        minuterie_.start();
    }
    void Stop() override
    {
        minuterie_.stop();
        if (etat_ == plateforme::EtatCamera::csRunning && enregistre_) {
            QFile::remove(OutputFileName);
            QFile::copy(videoEnregistree, OutputFileName);
            ++enregistrements;
        }
        enregistre_ = false;
        etat_ = plateforme::EtatCamera::csStopped;
    }
    plateforme::EtatCamera State() const override { return etat_; }
    QImage CurrentImageToBitmap() override { return derniere_; }

    bool Supported(int r) override { return Appareil_() && Appareil_()->reglages[r].supporte; }
    int Value(int r) override { return Appareil_()->reglages[r].valeur; }
    bool Auto(int r) override { return Appareil_()->reglages[r].automatique; }
    plateforme::PlageCamera Range(int r) override { return Appareil_()->reglages[r].plage; }
    void SetValue(int r, int v) override
    {
        envois.push_back({r, v, false});
        Appareil_()->reglages[r].valeur = v;
    }
    void SetAuto(int r, bool a) override
    {
        envois.push_back({r, a ? 1 : 0, true});
        Appareil_()->reglages[r].automatique = a;
    }

protected:
    void Prepare() override
    {
        if (echecActivation)
            throw plateforme::ECamera(QStringLiteral("Périphérique occupé"));
        etat_ = plateforme::EtatCamera::csStopped;
    }
    void Release() override
    {
        Stop();
        etat_ = plateforme::EtatCamera::csInactive;
        derniere_ = QImage();
    }

private:
    Appareil* Appareil_()
    {
        const int i = DeviceIndex();
        return i >= 0 && i < static_cast<int>(appareils.size()) ? &appareils[static_cast<std::size_t>(i)]
                                                                : nullptr;
    }
    // A frame of the format in use: a colour wash with a dot moving across it.
    void Dessine()
    {
        if (muette)
            return;
        QImage image(std::max(Format.Width, 8), std::max(Format.Height, 8), QImage::Format_RGB32);
        image.fill(QColor::fromHsv((DeviceIndex() * 120) % 360, 90, 230));
        QPainter p(&image);
        p.setBrush(Qt::red);
        p.setPen(Qt::NoPen);
        const int d = std::max(4, image.height() / 10);
        p.drawEllipse((images * 7) % std::max(1, image.width() - d), image.height() / 2 - d / 2, d, d);
        p.end();
        ++images;
        derniere_ = image;
        Montre(image);
    }

    QTimer minuterie_;
    plateforme::EtatCamera etat_ = plateforme::EtatCamera::csInactive;
    bool enregistre_ = false;
    QImage derniere_;
};

// Installs the fake camera for the test: every window made meanwhile gets one, set up by
// `installe`; `derniere` is the last one made.
class CameraEssai {
public:
    CameraEssai()
    {
        precedente_ = plateforme::FixeFabriqueCamera([this] {
            auto camera = std::make_unique<CameraFactice>();
            camera->appareils = appareils;
            camera->videoEnregistree = videoEnregistree;
            derniere = camera.get();
            return camera;
        });
    }
    ~CameraEssai() { plateforme::FixeFabriqueCamera(std::move(precedente_)); }
    CameraEssai(const CameraEssai&) = delete;
    CameraEssai& operator=(const CameraEssai&) = delete;

    // Two cameras: a USB one with three formats and four settings (brightness with both modes,
    // contrast by hand only with a step of 5, exposure in automatic mode, white balance without
    // a step), and a built-in one with one format and no setting.
    static std::vector<CameraFactice::Appareil> DeuxCameras()
    {
        CameraFactice::Appareil usb{
            QStringLiteral("Caméra USB"), {{640, 480, 333333}, {320, 240, 333667}, {160, 120, 0}}, {}};
        usb.reglages[1] = {true, 100, false, {0, 255, 1, 128, true, true}};
        usb.reglages[3] = {true, 30, false, {0, 100, 5, 50, false, true}};
        usb.reglages[4] = {true, 156, true, {1, 5000, 1, 250, true, true}};
        usb.reglages[15] = {true, 4600, false, {2800, 6500, 0, 4600, false, true}};
        CameraFactice::Appareil integree{QStringLiteral("Caméra intégrée"), {{1280, 720, 333333}}, {}};
        return {usb, integree};
    }

    std::vector<CameraFactice::Appareil> appareils = DeuxCameras();
    QString videoEnregistree;
    CameraFactice* derniere = nullptr;

private:
    plateforme::FabriqueCamera precedente_;
};

// The controls of a camera window, found by the names they bear.
struct ControlesCamera {
    explicit ControlesCamera(const QWidget* f)
        : ComboBoxCamera(Controle<QComboBox>(f, "ComboBoxCamera")),
          ComboBoxFormat(Controle<QComboBox>(f, "ComboBoxFormat")),
          PanelLeft(Controle<plateforme::ApercuCamera>(f, "PanelLeft")),
          PanelRight(Controle<TPanneauCamera>(f, "PanelRight")),
          ConfigBtn(Controle<QPushButton>(f, "ConfigBtn")),
          PreviewBtn(Controle<QPushButton>(f, "PreviewBtn")), RecordBtn(Controle<QPushButton>(f, "RecordBtn"))
    {
    }
    QComboBox* ComboBoxCamera;
    QComboBox* ComboBoxFormat;
    plateforme::ApercuCamera* PanelLeft;
    TPanneauCamera* PanelRight;
    QPushButton* ConfigBtn;
    QPushButton* PreviewBtn;
    QPushButton* RecordBtn;
};
