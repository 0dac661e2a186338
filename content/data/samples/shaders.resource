<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="samples\grid" type="shader" diffuse="textures\samples\grid"
            animation="SSAT_NET" net_width="4" net_height="2" fcount="8" speed="4"/>
  <resource name="samples\glow" type="shader" diffuse="textures\samples\photo" opacity="textures\samples\spot"
            clamp="true"/>
  <resource name="samples\tiles" type="shader" mipmap="true" diffuse="textures\samples\tiles"
            border="1" texture_scale="2 2" texture_offset="0.5 0"/>
  <resource name="samples\mist" type="shader" diffuse="textures\samples\mist" random="true"
            animation="SSAT_ROTATORY_DIFFUSE_MAP" fcount="4" speed="2"/>
  <resource name="samples\cells" type="shader" diffuse="textures\samples\grid"/>
</resources>
