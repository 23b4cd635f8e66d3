#include "ViewFixture.h"

#include <cmath>
#include <vector>

#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/facies/FaciesCode.h"

namespace ravol::test {

uint8_t FixtureDomain::codeOf(char letter) {
    switch (letter) {
        case 'O':
        case 'W':
            return toCode(FaciesCode::OVERBANK);
        case 'L':
            return toCode(FaciesCode::LEVEE);
        case 'P':
            return toCode(FaciesCode::POINT_BAR);
        case 'C':
            return toCode(FaciesCode::CHANNEL_LAG);
        case 'S':
            return toCode(FaciesCode::SAND_PLUG);
        default:
            return toCode(FaciesCode::DRAPING);
    }
}

FixtureDomain::FixtureDomain() {
    tracer.setVerbosity(2);
    for (int j = 0; j < NY; ++j) {
        for (int i = 0; i < NX; ++i) {
            DepositionSet* column = domain.at(i, j);
            column->setTopFacies(Facies(codeOf(ROWS[j][i]), static_cast<uint8_t>(j + 1)));
            column->setAge(static_cast<uint32_t>(10 * i + j));
            column->_zt = i + j;
        }
    }
    well.setName("W1");
    domain.at(WELL_I, WELL_J)->attachWell(&well);
}

CanvasFrame::CanvasFrame(const Network* source, FaciesColorMap* colors, const wxSize& client) {
    _frame = new wxFrame(nullptr, wxID_ANY, "canvas");
    _frame->SetClientSize(client);
    _canvas = new InterfaceCanvas(source, colors, _frame, client, "01");
    _frame->Show();
    pumpEvents();
    _canvas->SetSize(client);
    pumpEvents();
}

CanvasFrame::~CanvasFrame() {
    _frame->Destroy();
    pumpEvents();
}

wxImage CanvasFrame::frame(const std::string& name) {
    return readFrame(*_canvas, name);
}

wxImage readFrame(InterfaceCanvas& canvas, const std::string& name) {
    canvas.make_current();
    if (canvas._view_3d) {
        canvas.render_3d();
    } else {
        canvas.render_2d();
    }
    return readBack(canvas, name);
}

wxImage readBack(const InterfaceCanvas& canvas, const std::string& name) {
    glFinish();
    const int w = canvas._width;
    const int h = canvas._height;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    wxImage image(w, h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row =
            pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 3;
        std::copy(row, row + static_cast<size_t>(w) * 3, image.GetData() + static_cast<size_t>(y) * w * 3);
    }
    if (!name.empty())
        image.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

wxImage litFrame(InterfaceCanvas& canvas, const std::function<void()>& draw, const std::string& name) {
    canvas.make_current();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    canvas.set_camera();
    glEnable(GL_LIGHTING);
    draw();
    glDisable(GL_LIGHTING);
    return readBack(canvas, name);
}

void stackUnits(Domain& domain, bool trough) {
    MassBalance balance(false);
    for (int j = 0; j < domain.getNy(); ++j) {
        for (int i = 0; i < domain.getNx(); ++i) {
            DepositionSet& column = *domain.at(i, j);
            column._zt = column.getBottom();
            column.setAge(0);
            column.deposit(2.0, Facies(toCode(FaciesCode::OVERBANK)), 1, balance);
            if (trough && (i == 4 || i == 5)) {
                column.deposit(4.0, Facies(toCode(FaciesCode::SAND_PLUG)), 2, balance);
                continue;
            }
            column.deposit(2.0, Facies(toCode(FaciesCode::POINT_BAR)), 2, balance);
            column.deposit(2.0, Facies(toCode(FaciesCode::LEVEE)), 3, balance);
        }
    }
}
int bluePixels(const wxImage& image) {
    int count = 0;
    const unsigned char* data = image.GetData();
    for (int k = 0; k < image.GetWidth() * image.GetHeight(); ++k) {
        count += data[3 * k] == 0 && data[3 * k + 1] == 0 && data[3 * k + 2] == 255;
    }
    return count;
}

RGBColor pixelAt(const wxImage& image, int x, int y) {
    return RGBColor{image.GetRed(x, y) / 255.0, image.GetGreen(x, y) / 255.0, image.GetBlue(x, y) / 255.0};
}

bool sameColor(const RGBColor& a, const RGBColor& b) {
    const double tolerance = 1.0 / 255 + 1e-9;
    return std::abs(a._red - b._red) <= tolerance && std::abs(a._green - b._green) <= tolerance &&
           std::abs(a._blue - b._blue) <= tolerance;
}

}  // namespace ravol::test
