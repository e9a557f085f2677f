#pragma once
// TFitsFrame: the data array of a header-and-data unit of one or two axes. It chooses a user
// representation from BITPIX, BSCALE and BZERO, keeps the read and write routines of that
// representation, checks every access against the data array and the caller's array, and reads
// and writes single samples as physical values.
#include "fits/LumevantClasses_header.h"
#include "fits/LumevantCommon.h"

#include <cstdint>
#include <memory>

namespace Lumevant {

class TFitsFrame : public TFitsHeader {
public:
    // Binds the first unit of AStream whose core is valid and has one or two axes, then checks
    // that the stream holds all of its data and sets the default representation.
    static std::unique_ptr<TFitsFrame> CreateJoin(TStream* AStream) { return Join<TFitsFrame>(AStream); }
    // Writes a new unit of one or two axes at the start of AStream, with zeros for data.
    static std::unique_ptr<TFitsFrame> CreateMade(TStream* AStream, const THduCore& AHduCore)
    {
        return Made<TFitsFrame>(AStream, AHduCore);
    }

    explicit TFitsFrame(const TCreateStub* Stub);
    ~TFitsFrame() override;

    // The representation in which regions are read and written.
    TRep DataRep() const { return FDataRep; }
    void SetDataRep(TRep Value) { ChangeDataRep(Value); }
    TBitPix DataBitPix() const { return FHduCore.BitPix; }

    // One sample as a physical value: X the column, Y the row (0 for one axis).
    Extended GetDataPixels(int X, int Y);
    void SetDataPixels(int X, int Y, const Extended& Value);

    // Sizes Data as an array of the current representation for Rgn: ColsCount columns of
    // RowsCount elements.
    void DataPrepare(TRepArray& Data, const TRgn& Rgn);
    // Converts the samples of Rgn into Data[0 … ColsCount - 1][0 … RowsCount - 1], or back.
    void DataRead(TRepArray& Data, const TRgn& Rgn);
    void DataWrite(TRepArray& Data, const TRgn& Rgn);
    // Without a region there is nothing to transfer.
    void DataPrepare(TRepArray& Data);
    void DataRead(TRepArray& Data);
    void DataWrite(TRepArray& Data);

    // Takes Value as the representation and picks its routines from the header core as it
    // stands; nothing happens when Value is the current one.
    void ChangeDataRep(TRep Value);

protected:
    void Init() override;
    // The inherited check, then one or two axes (3007).
    void CheckHduCore(const THduCore& AHduCore) override;
    // 3008 when the stream ends before the last byte of the data.
    virtual void CheckStreamSize();

    void JoinSetUp(TStream* AStream) override;
    void MadeSetUp(TStream* AStream, const THduCore& AHduCore) override;

    // 3300 without a stored type, 3301 without a representation, 3302 without routines.
    void CheckDataState();
    // The state, the region against the data array, then the caller's array against the region.
    void CheckDataAccess(const TRepArray& Data, const TRgn& Rgn);
    TDataHandle MakeDataHandle(const TRgn& Rgn) const;
    // The representation that holds the physical values of the stored type: unsigned 64-bit
    // samples (BITPIX 64 with BZERO 2^63) as doubles, rounded above 2^53.
    void SetDefaultDataRep();

    // The axis lengths of the data array; a unit of one axis has one row.
    std::int64_t NAxis1() const;
    std::int64_t NAxis2() const;

    TRep FDataRep = repUnknown;
    TProcDataAccess FProcRead = nullptr;
    TProcDataAccess FProcWrite = nullptr;
    TProcBandeRead FProcReadBande = nullptr;

private:
    // The rows of each band in which a wide region is read; 0 to read it row by row.
    std::int32_t LignesBande(const TRgn& Rgn) const;
    void CheckRegion(const TRgn& Rgn) const;
    // Stream position of sample (X, Y), after checking that it lies in the data array.
    std::int64_t PixelPosition(int X, int Y) const;
};

} // namespace Lumevant
