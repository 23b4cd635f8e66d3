#pragma once

#include <climits>

#include "kernel/foundation/base/Attribute.h"

namespace ravol {

/// The view values of one graphic window, read and set by the toolbar, the keys, the mouse, the
/// dialogs and the saved state: what is shown, the view (aerial, X section, Y section, 3-D) and
/// colour coding, the visible window of the domain, the exaggerations, the section cursors, the
/// 3-D camera and the pointer and drag state. A plain value: the builders of the pictures read it,
/// the canvas owns it.
/// Horizontal view coordinates are metres in the domain's unrotated local frame, column i centred at
/// i dx; elevations are relative to the domain's reference elevation [m]; pixels count from the
/// canvas's lower-left corner unless said otherwise.
struct ViewState {
    /// Upper bound of the 3-D exaggeration.
    static constexpr double EXAG_3D_MAX = 1000.0;

    bool _show_disc_channel = false;
    bool _show_real_channel = true;
    bool _show_eq_profile = false;
    bool _show_well_labels = true;
    bool _show_channel_points = false;
    bool _show_upper_limit = false;
    bool _view_3d = false;
    bool _show_block = false;
    bool _show_true_topo = true;
    bool _show_well_facies = true;
    bool _zcut_view = false;
    bool _x_arrows = true;
    int _width = 0;
    int _height = 0;
    int _vp_x = 0;
    int _vp_y = 0;
    int _vp_width = 0;
    int _vp_height = 0;
    /// 0 aerial, 1 X section, 2 Y section; the 3-D view keeps 0.
    int _view_type = 0;
    Attribute<double> _xmin{0, 1, 0, 0, 0};
    Attribute<double> _xmax{0, 1, 0, 0, 0};
    Attribute<double> _ymin{0, 1, 0, 0, 0};
    Attribute<double> _ymax{0, 1, 0, 0, 0};
    Attribute<double> _zmin{0, 0.1, 0, 0, 0};
    Attribute<double> _zmax{0, 0.1, 0, 0, 0};
    /// Places of the scales, INT_MAX for their default place.
    int _hscale_x = INT_MAX;
    int _hscale_y = INT_MAX;
    int _vscale_x = INT_MAX;
    int _vscale_y = INT_MAX;
    Attribute<double> _exag_2d{20, 1, 1, 10000, 0};
    double _exag_2d_value = 20;
    /// Section cursors: the 0-based grid index and the 1-based number its slider edits.
    Attribute<int> _xsect{0, 1, 0, 0, 0};
    int _xsect_num = 0;
    Attribute<int> _ysect{0, 1, 0, 0, 0};
    int _ysect_num = 0;
    /// Geographic elevation of the Z slice [m].
    double _zslice = 0;
    bool _zslice_view = false;
    /// Each frame is also written as a video frame.
    bool _video_mode = false;
    bool _ruler_mode = false;
    /// Ruler start in drawing-area pixels, INT_MAX when unset.
    int _ruler_x = INT_MAX;
    int _ruler_y = INT_MAX;
    bool _show_deposits = true;
    bool _emap_view = false;
    bool _topo_view = false;
    bool _show_cursors = false;
    /// 0 facies, 1 grain size, 2 facies and grain size, 3 facies, grain size and age, 4 age,
    /// 5 erodibility, 6 topography.
    int _coding = 0;
    Attribute<double> _exag_3d{10, 1, 1, EXAG_3D_MAX, 0};
    double _exag_3d_value = 10;
    /// First and last column and row of the 3-D block.
    Attribute<int> _cube_imin{0, 1, 0, 0, 0};
    Attribute<int> _cube_imax{0, 1, 0, 0, 0};
    Attribute<int> _cube_jmin{0, 1, 0, 0, 0};
    Attribute<int> _cube_jmax{0, 1, 0, 0, 0};
    /// The 3-D camera: distance, rotations [degrees], screen pan, walk offset and target height [m].
    Attribute<double> _distance{4, 0.1, 0.1, 20, 0};
    Attribute<double> _tilt{0, 5, 0, 360, 360};
    Attribute<double> _azimuth{0, 5, 0, 360, 360};
    Attribute<double> _pan_x{0, 0.1, -2, 2, 0};
    Attribute<double> _pan_y{0, 0.1, -2, 2, 0};
    double _walk_x = 0;
    double _walk_y = 0;
    double _z_offset = 0;
    bool _show_cube = false;
    bool _show_extrapolated = false;
    /// Modifiers of the last key or mouse event.
    bool _shift_down = false;
    bool _control_down = false;
    /// Drag anchor in pixels, INT_MAX when unset.
    int _drag_x = INT_MAX;
    int _drag_y = INT_MAX;
    /// Last pointer position in window pixels, y downwards.
    int _mouse_x = 0;
    int _mouse_y = 0;
    /// Last pointer position in drawing-area pixels, y upwards, clamped.
    int _cursor_x = 0;
    int _cursor_y = 0;
    bool _left_down = false;
    bool _right_down = false;
    bool _middle_down = false;

    /// View metres per drawing-area pixel of the aerial view or a section; false for any other view
    /// type, leaving sx and sy as they were.
    bool pixel_scale(double& sx, double& sy) const;
    /// Drawing-area pixels to view coordinates (metres across, elevation in a section); false for a
    /// view type it cannot handle, leaving x and y as they were.
    bool pixel_to_view(double& x, double& y) const;
};

}  // namespace ravol
