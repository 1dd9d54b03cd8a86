// eoFileMonitor: appends one line of values per call to a file.
#ifndef EO_FILE_MONITOR_H
#define EO_FILE_MONITOR_H

#include <fstream>
#include <stdexcept>
#include <string>
#include "eoMonitor.h"

class eoFileMonitor : public eoMonitor
{
public:
    // Unless keep is true, the file is created or emptied here.
    explicit eoFileMonitor(std::string filename, std::string delim = " ", bool keep = false,
                           bool header = false)
        : fileName(std::move(filename)), delimiter(std::move(delim)), headerDue(header)
    {
        if (!keep) {
            std::ofstream os(fileName.c_str(), std::ios::out | std::ios::trunc);
            if (!os)
                throw std::runtime_error("eoFileMonitor: Could not open " + fileName);
        }
    }

    // Opened and closed at each call, so that every line already written stays in the file.
    eoMonitor& operator()() override
    {
        std::ofstream os(fileName.c_str(), std::ios::out | std::ios::app);
        if (!os)
            throw std::runtime_error("eoFileMonitor: Could not append to " + fileName);
        if (headerDue) {
            writeLine(os, [](const eoParam& p) { return p.longName(); });
            headerDue = false;
        }
        writeLine(os, [](const eoParam& p) { return p.getValue(); });
        os.close();
        if (os.fail())
            throw std::runtime_error("eoFileMonitor: Could not append to " + fileName);
        return *this;
    }

    std::string className() const override { return "eoFileMonitor"; }

private:
    template <class Text>
    void writeLine(std::ostream& os, Text text) const
    {
        for (std::vector<const eoParam*>::size_type i = 0; i < params.size(); ++i) {
            if (i > 0)
                os << delimiter;
            os << text(*params[i]);
        }
        os << '\n';
    }

    std::string fileName;
    std::string delimiter;
    bool headerDue;
};

#endif
