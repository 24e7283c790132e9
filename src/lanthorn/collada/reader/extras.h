#pragma once

namespace lanthorn {

class CCOLLADATemplate;
class CSLTemplate;

/// Gives the object the custom parameter sets below its element, but not those of child nodes and profiles, and a
/// user-data blob for each technique of another tool in the element's own extras. Changing or removing either reaches
/// the document.
void ReadExtras(CCOLLADATemplate& element, CSLTemplate& object);

}  // namespace lanthorn
