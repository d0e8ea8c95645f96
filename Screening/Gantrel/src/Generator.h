// CGantrel: the generator run that renders a laid-out test sheet into its output file.
#pragma once

#include <Gantrel/TestSheet.h>

#include <string>

class CQN_ErrorHandler;
class CTestSheet_Priv;
class COutputFileSpecs_Priv;

class CGantrel {
public:
    explicit CGantrel(CQN_ErrorHandler* handler) : m_handler(handler) {}
    CGantrel(const CGantrel&) = delete;
    CGantrel& operator=(const CGantrel&) = delete;

    // Renders the grid positions and bands of sheet through specs; mapName names the file that
    // backs the sheet bitmap ("" keeps it in memory). 0 or the recorded error number.
    int generate_output(const std::string& mapName, int positions, CTestSheet_Priv* sheet,
                        COutputFileSpecs_Priv* specs, CTestSheet::ProgressFunction progress);

private:
    CQN_ErrorHandler* m_handler;
};
