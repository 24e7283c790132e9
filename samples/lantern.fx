// The effect that lantern.qel refers to. The importer passes on its path and never reads it.
float3 Tint;
sampler2D Flame;

float4 Glow(float2 uv : TEXCOORD0) : COLOR {
    return tex2D(Flame, uv) * float4(Tint, 1);
}

technique Lantern {
    pass { PixelShader = compile ps_2_0 Glow(); }
}
