// SPDX-License-Identifier: MIT
#pragma once
// TConvertStatus: the counters and texts of one converter run, and the five
// events through which outputers follow it. Owned by the converter and reset
// at the start of every run; the values stay readable after the run.

#include <QString>
#include <functional>

class TConvertStatus {
public:
    using TStatusEvent = std::function<void(TConvertStatus&)>;

    TStatusEvent OnStart;
    TStatusEvent OnEnd;
    TStatusEvent OnError;
    TStatusEvent OnStop;
    TStatusEvent OnProgress;

    int TotalRows = 0;   // -1: unknown
    int ConvertedRows = 0;
    // Rows an earlier part of the same run stored before its table was
    // widened and the run went on from the next record; Reset keeps them.
    int EarlierRows = 0;
    // The rows the whole run converted, its earlier part included.
    int RunRows() const { return EarlierRows + ConvertedRows; }
    int ErrorCount = 0;
    // Members of the source that no column took: their values were not stored.
    int UnreadMembers = 0;
    // The run was stopped to be made again from the start: its end is no
    // result, and what it found is not told.
    bool Discarded = false;
    double StartTime = 0;
    double EndTime = 0;
    QString StopReason;
    QString ErrorMessage;
    QString SourceDesc;
    QString TargetDesc;
    // Where the run's rejected rows went; "" when it rejected none.
    QString BadFile;
    // The share of the source read (0 to 1, -1 for none), asked while
    // TotalRows is unknown; null when the converter gives none.
    std::function<double()> ReadFraction;

    // Counters and texts of the previous run cleared, clock started, OnStart.
    // TotalRows and the two descriptions stay.
    void Reset();
    // Clock stopped, OnEnd.
    void Finish();
    double ElapsedTime() const;
    // When no row was rejected, the total becomes what was really converted
    // (the announced total may have been an estimate); an unknown total
    // becomes the rows read. Only for a run that read its source to the end.
    void SettleTotal();
    // TotalRows, or while it is unknown the rows done so far scaled by the
    // share of the source read; -1 when neither is there.
    int EstimatedTotal() const;

    void FireError() { Fire(OnError); }
    void FireStop() { Fire(OnStop); }
    void FireProgress() { Fire(OnProgress); }

    // The millisecond tick counter, wrapping at 32 bits, as a double.
    static double Now();

private:
    void Fire(const TStatusEvent& event)
    {
        if (event)
            event(*this);
    }
};

// "hh:mm:ss" of a duration in milliseconds; hours grow past two digits.
QString ElapsedTimeText(double milliseconds);
