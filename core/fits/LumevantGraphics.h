#pragma once
// Reading FITS spectra: TFitsGraphic reads one row of the data array as physical values,
// TFitsBitmap adds the wavelength of every sample, and TFitsFileBitmap opens a FITS file by name
// and owns its file stream.
#include "fits/LumevantClasses_frame.h"
#include "fits/LumevantCommon.h"
#include "fits/filestream.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace Lumevant {

class TFitsGraphic;

// The companion object of every TFitsGraphic.
class TGraphicColor {
public:
    explicit TGraphicColor(TFitsGraphic* AFits) : FFits(AFits) {}
    ~TGraphicColor() { FFits = nullptr; }
    TGraphicColor(const TGraphicColor&) = delete;
    TGraphicColor& operator=(const TGraphicColor&) = delete;

    TFitsGraphic* Fits() const { return FFits; }

private:
    TFitsGraphic* FFits;
};

class TFitsGraphic : public TFitsFrame {
public:
    static std::unique_ptr<TFitsGraphic> CreateJoin(TStream* AStream) { return Join<TFitsGraphic>(AStream); }
    static std::unique_ptr<TFitsGraphic> CreateMade(TStream* AStream, const THduCore& AHduCore)
    {
        return Made<TFitsGraphic>(AStream, AHduCore);
    }

    explicit TFitsGraphic(const TCreateStub* Stub);
    ~TFitsGraphic() override;

    using TFitsFrame::DataRead;
    // One row of the data as physical values: the middle row of two axes (the upper of the two
    // middle rows for an even count), the only row of one axis. 3300 without a stored type, 3007
    // without one or two axes, 3004 when the row cannot be read in full.
    virtual void DataRead(TSpectre& Intensite);

    TGraphicColor* GraphicColor() const { return FGraphicColor.get(); }

protected:
    void Init() override;

    std::unique_ptr<TGraphicColor> FGraphicColor;
};

class TFitsBitmap : public TFitsGraphic {
public:
    static std::unique_ptr<TFitsBitmap> CreateJoin(TStream* AStream) { return Join<TFitsBitmap>(AStream); }
    static std::unique_ptr<TFitsBitmap> CreateMade(TStream* AStream, const THduCore& AHduCore)
    {
        return Made<TFitsBitmap>(AStream, AHduCore);
    }

    explicit TFitsBitmap(const TCreateStub* Stub);

    // The intensities of DataRead and, for each, its wavelength Lambda0 + (i + 1 - PixelReference) ×
    // DeltaLambda, or 10 to that power on a log-linear axis.
    void SpectreRead(TSpectre& lambda, TSpectre& intensite);
};

class TFitsFileBitmap : public TFitsBitmap {
public:
    // Opens AFileName with the file mode AFileMode and binds its first suitable unit. 3400 when
    // no such file exists; on any failure the file is closed again.
    static std::unique_ptr<TFitsFileBitmap> CreateJoin(const QString& AFileName, std::uint16_t AFileMode);
    // Writes a new FITS file of one unit for AHduCore (zeros for data), replacing the content of
    // an existing file. On failure a file made by this call is removed again.
    static std::unique_ptr<TFitsFileBitmap> CreateMade(const QString& AFileName, const THduCore& AHduCore);

    explicit TFitsFileBitmap(const TCreateStub* Stub);
    // Closes the file.
    ~TFitsFileBitmap() override;

    TFileStream* Stream() const { return FFichier.get(); }
    const QString& StreamFileName() const { return FFileName; }

private:
    QString FFileName;
    std::unique_ptr<TFileStream> FFichier;
};

} // namespace Lumevant
