// A queued test: its parameters, its result record, and the routine that it runs.
#pragma once

#include "diag/routines/routines.h"

namespace rized {

class CTvnDiagBase {
public:
    CTvnDiagBase(const CTvnDiagBase&) = delete;
    CTvnDiagBase& operator=(const CTvnDiagBase&) = delete;
    virtual ~CTvnDiagBase() = default;

    /// Performs the test on the calling thread, and times it. The state is the queue's to set.
    virtual void Run(uint32_t board);

    /// For a running test; false when it refuses. No test can pause.
    virtual bool Cancel();
    bool Pause() const { return false; }
    bool Resume() const { return false; }

    /// Whether the port's semaphore must be held around Run().
    virtual bool UseBoardLock() const { return true; }

    HBA_NAME GetAdapterAddress() const { return port_; }
    LiveResults GetDiagResults() { return LiveResults{record_}; }

protected:
    CTvnDiagBase(HBA_NAME port, RM_DIAG_TEST test, CycleSettings settings = {});

    virtual void exercise(uint32_t board) = 0;

    const HBA_NAME port_;
    const CycleSettings settings_;
    rm_diag_results record_; ///< other threads read it, so it is reached through GetDiagResults()
};

class CTvnDiagPOST final : public CTvnDiagBase {
public:
    explicit CTvnDiagPOST(HBA_NAME port) : CTvnDiagBase{port, RM_DIAG_TEST_POST} {}

private:
    void exercise(uint32_t board) override;
};

class CTvnDiagLoopbackTest final : public CTvnDiagBase {
public:
    CTvnDiagLoopbackTest(HBA_NAME port, RM_DIAG_LB_TYPE kind, const CycleSettings& settings);

private:
    void exercise(uint32_t board) override;

    RM_DIAG_TEST test_;
};

class CTvnDiagPciLoopBackTest final : public CTvnDiagBase {
public:
    CTvnDiagPciLoopBackTest(HBA_NAME port, const CycleSettings& settings)
        : CTvnDiagBase{port, RM_DIAG_TEST_PCI_LOOPBACK, settings}
    {
    }

private:
    void exercise(uint32_t board) override;
};

class CTvnDiagEchoTest final : public CTvnDiagBase {
public:
    CTvnDiagEchoTest(HBA_NAME port, HBA_NAME target, const CycleSettings& settings)
        : CTvnDiagBase{port, RM_DIAG_TEST_ECHO, settings}, target_{target}
    {
    }

private:
    void exercise(uint32_t board) override;

    HBA_NAME target_;
};

class CTvnDiagMDIOSelfTest final : public CTvnDiagBase {
public:
    explicit CTvnDiagMDIOSelfTest(HBA_NAME port) : CTvnDiagBase{port, RM_DIAG_TEST_MDIO} {}

private:
    void exercise(uint32_t board) override;
};

class CTvnDiagTDRTest final : public CTvnDiagBase {
public:
    explicit CTvnDiagTDRTest(HBA_NAME port) : CTvnDiagBase{port, RM_DIAG_TEST_TDR} {}

private:
    void exercise(uint32_t board) override;
};

/// Untimed, takes its semaphores itself, and cannot be cancelled. Its status goes into AddlErrInfo.
class CTvnDiagDownloadFW final : public CTvnDiagBase {
public:
    CTvnDiagDownloadFW(HBA_NAME port, std::string path)
        : CTvnDiagBase{port, RM_DIAG_TEST_FW_DOWNLOAD, {.cycles = 0}}, path_{std::move(path)}
    {
    }

    void Run(uint32_t board) override { exercise(board); }
    bool Cancel() override { return false; }
    bool UseBoardLock() const override { return false; }

private:
    void exercise(uint32_t board) override;

    std::string path_;
};

} // namespace rized
